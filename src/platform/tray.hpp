#pragma once
// The notification-area icon and its menu (main thread only).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vq::platform {

struct TrayItem {
  std::string id;  // empty: a separator
  std::string text;
};

struct TrayMenu {
  std::string tooltip;
  std::vector<TrayItem> items;
};

struct TrayHandlers {
  // A menu entry was chosen.
  std::function<void(const std::string& id)> item_chosen;
  // The icon's primary click, where the tray host reports one.
  std::function<void()> activated;
};

class Tray {
 public:
  virtual ~Tray() = default;
  // An error when no icon could be made at all; the program runs on without.
  virtual Status show_tray(const TrayMenu& menu, TrayHandlers handlers) = 0;
  // Unknown ids, and a tray that was never made, are ignored.
  virtual void set_tray_item_text(std::string_view id, std::string_view text) = 0;
  // The icon goes and its handlers are dropped (the program is ending).
  virtual void remove_tray() = 0;
};

}  // namespace vq::platform
