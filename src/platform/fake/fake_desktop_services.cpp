// The fake's tray, shortcuts and desktop entries: what the core switched,
// and the user's side (choosing an entry, pressing a shortcut) for tests.
#include <fmt/format.h>

#include <algorithm>

#include "platform/fake/fake_platform.hpp"

namespace vq::platform {

Status FakePlatform::set_autostart(bool on) {
  std::lock_guard lock(mutex_);
  autostart_ = on;
  return {};
}

// The label is stored even when the entry is switched off, so file_manager_label returns the one
// from the latest call.
Status FakePlatform::set_file_manager_entry(bool on, std::string_view label) {
  std::lock_guard lock(mutex_);
  file_manager_ = on;
  file_manager_label_ = label;
  return {};
}

std::optional<bool> FakePlatform::autostart_entry() const {
  std::lock_guard lock(mutex_);
  return autostart_;
}

std::optional<bool> FakePlatform::file_manager_entry() const {
  std::lock_guard lock(mutex_);
  return file_manager_;
}

std::string FakePlatform::file_manager_label() const {
  std::lock_guard lock(mutex_);
  return file_manager_label_;
}

// A refusal returns before anything is stored, so a tray shown earlier keeps its menu and
// handlers.
Status FakePlatform::show_tray(const TrayMenu& menu, TrayHandlers handlers) {
  std::lock_guard lock(mutex_);
  if (refuse_tray_) return err("no tray host");
  has_tray_ = true;
  tray_ = menu;
  tray_handlers_ = std::move(handlers);
  return {};
}

// Items with an empty id are skipped, so an empty id changes nothing; items sharing an id all get
// the text.
void FakePlatform::set_tray_item_text(std::string_view id, std::string_view text) {
  std::lock_guard lock(mutex_);
  for (auto& item : tray_.items)
    if (!item.id.empty() && item.id == id) item.text = text;
}

void FakePlatform::remove_tray() {
  std::lock_guard lock(mutex_);
  has_tray_ = false;
  tray_ = {};
  tray_handlers_ = {};
}

void FakePlatform::refuse_tray(bool refuse) {
  std::lock_guard lock(mutex_);
  refuse_tray_ = refuse;
}

bool FakePlatform::has_tray() const {
  std::lock_guard lock(mutex_);
  return has_tray_;
}

std::vector<TrayItem> FakePlatform::tray_items() const {
  std::lock_guard lock(mutex_);
  return tray_.items;
}

std::string FakePlatform::tray_tooltip() const {
  std::lock_guard lock(mutex_);
  return tray_.tooltip;
}

// The handler is copied under the lock and called after it is released, because it may call back
// into methods that take mutex_ themselves. The id is passed on without a check against the tray's
// items.
void FakePlatform::choose_tray_item(const std::string& id) {
  std::function<void(const std::string&)> chosen;
  {
    std::lock_guard lock(mutex_);
    chosen = tray_handlers_.item_chosen;
  }
  if (chosen) chosen(id);
}

void FakePlatform::click_tray_icon() {
  std::function<void()> activated;
  {
    std::lock_guard lock(mutex_);
    activated = tray_handlers_.activated;
  }
  if (activated) activated();
}

void FakePlatform::set_hotkey_handler(HotkeyHandler handler) {
  std::lock_guard lock(mutex_);
  hotkey_handler_ = std::move(handler);
}

// A failure planned by fail_next_unregister is used up by one call and leaves the registered
// shortcuts in place; the call after it clears them. The handler stays set either way.
Status FakePlatform::unregister_hotkeys() {
  std::lock_guard lock(mutex_);
  if (unregister_failure_) {
    // The text has to be moved out before reset destroys the string that holds it.
    std::string text = std::move(*unregister_failure_);
    unregister_failure_.reset();
    return err(text);
  }
  registered_.clear();
  return {};
}

// A shortcut given to hold_elsewhere is refused even if it was registered before, since that list
// is checked first. Both refusals leave registered_ as it was.
Status FakePlatform::register_hotkey(const Shortcut& shortcut) {
  std::lock_guard lock(mutex_);
  if (std::find(held_elsewhere_.begin(), held_elsewhere_.end(), shortcut) != held_elsewhere_.end())
    return err("held by another program");
  if (std::find(registered_.begin(), registered_.end(), shortcut) != registered_.end())
    return err("already registered");
  registered_.push_back(shortcut);
  return {};
}

void FakePlatform::hold_elsewhere(const Shortcut& shortcut) {
  std::lock_guard lock(mutex_);
  held_elsewhere_.push_back(shortcut);
}

// Sorted, so the result does not depend on the order of registration.
std::vector<std::string> FakePlatform::registered_hotkeys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const auto& s : registered_) texts.push_back(s.canonical());
  std::sort(texts.begin(), texts.end());
  return texts;
}

void FakePlatform::fail_next_unregister(std::string text) {
  std::lock_guard lock(mutex_);
  unregister_failure_ = std::move(text);
}

// The result tells whether the shortcut is registered, not whether a handler ran: with no handler
// set it is still true. The handler runs outside the lock so that it can register or unregister
// shortcuts itself.
bool FakePlatform::press_hotkey(const Shortcut& shortcut) {
  HotkeyHandler handler;
  {
    std::lock_guard lock(mutex_);
    if (std::find(registered_.begin(), registered_.end(), shortcut) == registered_.end()) return false;
    handler = hotkey_handler_;
  }
  if (handler) handler(shortcut);
  return true;
}

}  // namespace vq::platform
