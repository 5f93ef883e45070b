#pragma once
// The start's claim on the data folder (app/data_folder_hold.hpp): its locks
// taken shared for the life of the process, and an import a kill left
// completed or dropped only while no other process has the folder open.
#include <chrono>
#include <filesystem>

#include "base/db.hpp"
#include "program/startup_texts.hpp"

namespace vq {

class App;

// Installs the App's hold on the data folder config.json names, made when
// missing, and answers that folder. Waits up to `patience` while another
// process imports or moves, then refuses the start saying so; after the wait
// the folder's place is read again, as a move names another.
Result<std::filesystem::path> claim_data_folder(App& app, std::chrono::milliseconds patience, UiLanguage language);

// complete_pending_import with the folder to this process alone when an
// import's journal is there (other processes starting at the same moment
// take turns); the start is refused when others keep the folder open longer
// than the patience.
Status settle_pending_import(App& app, Database& db, const std::filesystem::path& dir, UiLanguage language);

}  // namespace vq
