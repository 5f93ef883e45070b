#pragma once
// Where a file the user saves may go. Every save to a place the user chose
// (a backup export, a whiteboard's PNG) asks here first: a place inside the
// data folder in use or the default one would replace data.db, a snapshot,
// inspirations.json or another file the program keeps.
#include <filesystem>

#include "app/app.hpp"

namespace vq {

// Refuses, before anything is written, a target that lies in either data
// folder by whole path components, or is one of them: its folder with links
// resolved, and a link in the target's place judged by where it points.
Status check_save_target(App& app, const std::filesystem::path& target);

}  // namespace vq
