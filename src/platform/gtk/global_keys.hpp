#pragma once
// Global shortcuts on X11 through keybinder: a key grab on the root window.
// A grab another client holds is refused by the X server, which is how an
// occupied shortcut shows. Auto-repeat of a held key is filtered out here.
#include <map>
#include <string>

#include "platform/gtk/gtk_common.hpp"
#include "platform/hotkeys.hpp"

namespace vq::platform::gtk {

class GlobalKeys {
 public:
  GlobalKeys() = default;
  ~GlobalKeys();
  GlobalKeys(const GlobalKeys&) = delete;
  GlobalKeys& operator=(const GlobalKeys&) = delete;

  void set_handler(HotkeyHandler handler) { handler_ = std::move(handler); }
  Status unregister_all();
  Status register_key(const Shortcut& shortcut);

 private:
  void init();
  void on_press(const char* keystring);
  static void on_keybinder(const char* keystring, void* self);
  static GdkFilterReturn on_root_event(GdkXEvent* xevent, GdkEvent* event, gpointer self);

  bool initialised_ = false;
  HotkeyHandler handler_;
  std::map<std::string, Shortcut> bound_;  // by keybinder's key string
  // Auto-repeat: X sends a release and a press with the same time for each
  // repeat, or (with detectable auto-repeat) presses without releases.
  std::uint32_t last_release_ = 0;
  std::uint32_t last_press_ = 0;
  bool released_since_press_ = true;
};

// "alt+KeyQ" as keybinder writes it: "<Alt>q"; none for a key X has no name for.
std::optional<std::string> keybinder_string(const Shortcut& shortcut);

}  // namespace vq::platform::gtk
