#pragma once
// System-wide keyboard shortcuts (main thread only). Auto-repeat of a held
// key is not reported.
#include <functional>

#include "base/hotkey_text.hpp"
#include "base/result.hpp"

namespace vq::platform {

// A press of a registered shortcut; releases are not reported.
using HotkeyHandler = std::function<void(const Shortcut& shortcut)>;

class Hotkeys {
 public:
  virtual ~Hotkeys() = default;
  // Hears every registered shortcut; set once, before the first registration.
  virtual void set_hotkey_handler(HotkeyHandler handler) = 0;
  // Gives up every shortcut this program holds.
  virtual Status unregister_hotkeys() = 0;
  // An error when the shortcut cannot be held (another client holds it, or
  // the keyboard has no such key).
  virtual Status register_hotkey(const Shortcut& shortcut) = 0;
};

}  // namespace vq::platform
