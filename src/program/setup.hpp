#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "app/data_folder_hold.hpp"
#include "base/result.hpp"
#include "program/ticker.hpp"
#include "shell/ui_language.hpp"

namespace vq {
class App;
// Runs once when the loop is ready and the window "main" exists: opens and
// brings the database up to date, loads the settings, installs the shared
// state and starts the background work. `own_args` is the program's command
// line (program path first). The data folder's lock is awaited up to
// `folder_patience` (app/data_folder_hold.hpp); `snapshot` says when the
// start-up snapshot reads. An error is fatal.
Status setup_app(App& app, const std::vector<std::string>& own_args = {},
                 std::chrono::milliseconds folder_patience = kDataFolderPatience,
                 StartupSnapshot snapshot = StartupSnapshot::AtOnce);
// The language of a refused start's texts, and of the message window that
// shows one: the system's, since the settings cannot be read yet.
UiLanguage start_language(App& app);
}  // namespace vq
