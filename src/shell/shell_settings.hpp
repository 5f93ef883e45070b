#pragma once
// The widget's side of a settings change: a new dock side, locking it in
// place, new decoration margins.
namespace vq {

class App;

// Subscribes at setup (settings/settings_changes.hpp).
void subscribe_shell_to_settings(App& app);

}  // namespace vq
