#pragma once
#include "base/result.hpp"

namespace vq {
class App;
// Runs once when the loop is ready: opens and brings the database up to date,
// loads the settings and installs the shared state. An error is fatal.
Status setup_app(App& app);
}  // namespace vq
