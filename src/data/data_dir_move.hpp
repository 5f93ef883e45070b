#pragma once
// The file work of a data-folder move besides copying the tree
// (copy_folder_tree): pointing stored paths at the new folder.
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"

namespace vq {

class App;

namespace fs = std::filesystem;

// After a move: point stored paths of the older board store and of task
// attachments at the new folder. A failure fails the move: the copies would
// otherwise lean on the old folder's files.
Status rewrite_board_paths(const fs::path& new_dir, const fs::path& old_dir);
Status rewrite_attachment_paths(const fs::path& new_dir, const fs::path& old_dir);

// Copies the data to `path` (none: the default folder), records the new
// folder by its canonical path and restarts the program into it. Holds the
// database lock throughout, so nothing is written to the old folder while it
// is copied. A failed copy leaves the old folder in use (and a chosen folder
// empty); a failed restart puts the old record back and is the error.
Status migrate_data_dir(App& app, const std::optional<std::string>& path);

}  // namespace vq
