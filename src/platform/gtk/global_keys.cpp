/*
 * Grabs shortcuts through keybinder and calls one handler with the Shortcut that was pressed,
 * leaving out auto-repeat. Registering sets up keybinder on first use, writes the shortcut as a
 * key string, takes the grab and records it in bound_, which later leads from the string keybinder
 * reports back to the Shortcut. Releases come by another path, a filter on the root window, and
 * the times it notes let on_press tell a new press from a repeat. Registering and unregistering
 * must happen on the main thread.
 */
#include "platform/gtk/global_keys.hpp"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <keybinder.h>
// Xlib's macro would hide our result type.
#undef Status

#include <fmt/format.h>

#include "base/log.hpp"

namespace vq::platform::gtk {
namespace {

// A held key repeats faster than this; a new press comes later.
constexpr std::uint32_t kRepeatGapMs = 600;

// Maps a key code to the X keysym name keybinder parses. Irregular names come from the table;
// letters, digits, numpad digits and function keys follow patterns. Anything else gives nullopt,
// which register_key turns into an error.
std::optional<std::string> key_name(const std::string& code) {
  static const std::map<std::string, std::string, std::less<>> names{{"Space", "space"},
                                                                     {"Tab", "Tab"},
                                                                     {"Enter", "Return"},
                                                                     {"Backspace", "BackSpace"},
                                                                     {"Delete", "Delete"},
                                                                     {"Insert", "Insert"},
                                                                     {"Home", "Home"},
                                                                     {"End", "End"},
                                                                     {"PageUp", "Page_Up"},
                                                                     {"PageDown", "Page_Down"},
                                                                     {"ArrowUp", "Up"},
                                                                     {"ArrowDown", "Down"},
                                                                     {"ArrowLeft", "Left"},
                                                                     {"ArrowRight", "Right"},
                                                                     {"Minus", "minus"},
                                                                     {"Equal", "equal"},
                                                                     {"Comma", "comma"},
                                                                     {"Period", "period"},
                                                                     {"Slash", "slash"},
                                                                     {"Backslash", "backslash"},
                                                                     {"Semicolon", "semicolon"},
                                                                     {"Quote", "apostrophe"},
                                                                     {"Backquote", "grave"},
                                                                     {"BracketLeft", "bracketleft"},
                                                                     {"BracketRight", "bracketright"},
                                                                     {"PrintScreen", "Print"},
                                                                     {"Escape", "Escape"},
                                                                     {"CapsLock", "Caps_Lock"},
                                                                     {"NumLock", "Num_Lock"},
                                                                     {"ScrollLock", "Scroll_Lock"},
                                                                     {"Pause", "Pause"},
                                                                     {"ContextMenu", "Menu"},
                                                                     {"IntlBackslash", "less"},
                                                                     {"NumpadAdd", "KP_Add"},
                                                                     {"NumpadSubtract", "KP_Subtract"},
                                                                     {"NumpadMultiply", "KP_Multiply"},
                                                                     {"NumpadDivide", "KP_Divide"},
                                                                     {"NumpadDecimal", "KP_Decimal"},
                                                                     {"NumpadEnter", "KP_Enter"}};
  if (auto it = names.find(code); it != names.end()) return it->second;
  // "KeyQ" gives "q": 'Q' - 'A' + 'a' moves the capital to lower case.
  if (code.size() == 4 && code.starts_with("Key")) return std::string(1, static_cast<char>(code[3] - 'A' + 'a'));
  // "Digit7" gives "7"; on the next line "Numpad7" gives "KP_7".
  if (code.size() == 6 && code.starts_with("Digit")) return code.substr(5);
  if (code.size() == 7 && code.starts_with("Numpad")) return "KP_" + code.substr(6);
  // "F5" is already the X name. The size check keeps out a bare "F", which the digit search alone
  // would let through.
  if (code.size() >= 2 && code[0] == 'F' && code.find_first_not_of("0123456789", 1) == std::string::npos) return code;
  return std::nullopt;
}

}  // namespace

// The modifiers are added in a fixed order, so one combination always gives the same string, and
// register_key relies on that to find duplicates. Control and Shift with "KeyK" give
// "<Control><Shift>k"; without modifiers the result is just "k".
std::optional<std::string> keybinder_string(const Shortcut& shortcut) {
  auto key = key_name(shortcut.code);
  if (!key) return std::nullopt;
  std::string out;
  if (shortcut.modifiers & kModCtrl) out += "<Control>";
  if (shortcut.modifiers & kModAlt) out += "<Alt>";
  if (shortcut.modifiers & kModShift) out += "<Shift>";
  if (shortcut.modifiers & kModSuper) out += "<Super>";
  return out + *key;
}

// Without init there is neither a filter nor a grab to undo, since bound_ is filled only after it.
// Otherwise this must run on the main thread, because unregister_all aborts elsewhere.
GlobalKeys::~GlobalKeys() {
  if (!initialised_) return;
  (void)unregister_all();
  // GDK finds the filter by function and data together, so both must match those given in init.
  // Left in place, it would be called with a dangling pointer.
  gdk_window_remove_filter(gdk_get_default_root_window(), on_root_event, this);
}

// Runs its setup once, however often register_key calls it, so the root window gets a single
// filter.
void GlobalKeys::init() {
  if (initialised_) return;
  initialised_ = true;
  keybinder_init();
  // Match the key and the modifiers as pressed: the default ("cooked") match
  // takes Shift as used up by the shifted symbol, so "<Shift>k" never fires.
  keybinder_set_use_cooked_accelerators(FALSE);
  gdk_window_add_filter(gdk_get_default_root_window(), on_root_event, this);
}

Status GlobalKeys::unregister_all() {
  require_main_thread("unregister_hotkeys");
  // Unbinding needs the same string and callback as the bind, so bound_ is cleared only after the
  // loop.
  for (const auto& [keystring, shortcut] : bound_) keybinder_unbind(keystring.c_str(), on_keybinder);
  bound_.clear();
  return {};
}

Status GlobalKeys::register_key(const Shortcut& shortcut) {
  require_main_thread("register_hotkey");
  // Has to come before init, as both keybinder and the event filter work on X11 only.
  if (!GDK_IS_X11_DISPLAY(gdk_display_get_default())) return err("global shortcuts need an X11 session");
  init();
  auto keystring = keybinder_string(shortcut);
  if (!keystring) return err(fmt::format("no key for {}", shortcut.code));
  if (bound_.count(*keystring)) return err("registered twice");
  if (!keybinder_bind(keystring->c_str(), on_keybinder, this))
    return err(fmt::format("{} is held by another program", *keystring));
  // Recorded only once the grab has succeeded, so a failed call leaves no entry and unregister_all
  // releases just what is held.
  bound_.emplace(*keystring, shortcut);
  return {};
}

void GlobalKeys::on_keybinder(const char* keystring, void* self) {
  static_cast<GlobalKeys*>(self)->on_press(keystring);
}

// Times are in milliseconds. A release and a press both at 5000 count as a repeat, and so does a
// press at 5030 after one at 5000 with no release between. A release at 5100 and a press at 5200
// make a new press. With no release seen, a gap of 600 or more also counts as new, so a missed
// release cannot silence a key for good. The unsigned subtraction stays right when the 32-bit time
// wraps.
void GlobalKeys::on_press(const char* keystring) {
  std::uint32_t time = keybinder_get_current_event_time();
  bool repeat = time == last_release_ || (!released_since_press_ && time - last_press_ < kRepeatGapMs);
  // Updated for repeats too, so the gap runs from the latest repeat and a key held for many
  // seconds stays filtered.
  last_press_ = time;
  released_since_press_ = false;
  if (repeat) return;
  auto it = bound_.find(keystring);
  if (it == bound_.end() || !handler_) return;
  handler_(it->second);
}

GdkFilterReturn GlobalKeys::on_root_event(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* keys = static_cast<GlobalKeys*>(self);
  const auto* event = static_cast<XEvent*>(xevent);
  if (event->type == KeyRelease) {
    // X's Time type can be wider than 32 bits; the cast makes it comparable with the press time
    // from keybinder.
    keys->last_release_ = static_cast<std::uint32_t>(event->xkey.time);
    keys->released_since_press_ = true;
  }
  // The event is only observed: GDK and other filters must still get it.
  return GDK_FILTER_CONTINUE;
}

}  // namespace vq::platform::gtk
