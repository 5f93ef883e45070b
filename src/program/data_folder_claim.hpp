#pragma once
// The start's claim on the data folder (app/data_folder_hold.hpp): its lock
// taken shared for the life of the process, and an import a kill left
// completed or dropped only while no other process has the folder open.
#include <chrono>
#include <filesystem>

#include "base/db.hpp"
#include "program/startup_texts.hpp"

namespace vq {

class App;

// Installs the App's hold on `dir`; waits up to `patience` while another
// process imports or moves, then refuses the start saying so.
Status claim_data_folder(App& app, const std::filesystem::path& dir, std::chrono::milliseconds patience,
                         UiLanguage language);

// complete_pending_import with the folder to this process alone when an
// import's journal is there (other processes starting at the same moment
// take turns); the start is refused when others keep the folder open longer
// than the patience.
Status settle_pending_import(App& app, Database& db, const std::filesystem::path& dir, UiLanguage language);

}  // namespace vq
