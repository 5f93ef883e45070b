#pragma once
// The tray icon and its menu in the running program: made at setup (no tray
// host is not fatal), its entries' actions, its texts following the language.
#include <functional>
#include <string>

namespace vq {

class App;

// `quit` ends the program the way `app_exit` does; it is run on a worker
// thread, since the last save of an open whiteboard waits for the main one.
void install_tray(App& app, std::function<void()> quit);

// What choosing an entry does; unknown ids are ignored.
void on_tray_menu_event(App& app, const std::string& id);

}  // namespace vq
