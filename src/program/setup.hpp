#pragma once
#include <string>
#include <vector>

#include "base/result.hpp"

namespace vq {
class App;
// Runs once when the loop is ready and the window "main" exists: opens and
// brings the database up to date, loads the settings, installs the shared
// state and starts the background work. `own_args` is the program's command
// line (program path first). An error is fatal.
Status setup_app(App& app, const std::vector<std::string>& own_args = {});
}  // namespace vq
