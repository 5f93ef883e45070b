#pragma once
#include <atomic>
#include <chrono>
#include <string>

#include "platform/windows.hpp"

namespace vq {
class App;
class CommandTable;

// What a start holds back until the widget has drawn its first rows: the
// quick-capture window, whose page would load in the widget's web process
// while that one fetches, reads and draws a large list. The widget's page
// says so once ("widget_rows_shown"); without it the window is made
// kStartHoldLimit after the widget's page has loaded.
struct StartOrder {
  std::atomic<bool> widget_rows_shown{false};
};
inline constexpr std::chrono::seconds kStartHoldLimit{10};

// Called for every load start and finish of a window's page (main thread).
void on_page_loaded(App& app, const std::string& label, platform::PageLoad event);
void register_start_order_commands(CommandTable& table);
}  // namespace vq
