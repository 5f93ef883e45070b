#pragma once
// What WidgetParking asks its caller to do to the window "main", in order.
// Positions and sizes are physical, as in widget_geometry.hpp.
#include <cstdint>
#include <variant>
#include <vector>

#include "base/json.hpp"
#include "shell/widget_geometry.hpp"

namespace vq::widget {

namespace act {

// Resize the window's outer size to width x height, then move it to (x, y).
// Already recorded as the program's own move.
struct PlaceWindow {
  PxRect outer;
  bool operator==(const PlaceWindow&) const = default;
};
// Outer size limits. Lifted while the widget is a tab or sliding to and from
// one, so the toolkit lets the window shrink below the focus-mode minimum.
struct SetSizeLimits {
  SizeLimits limits;
  bool operator==(const SetSizeLimits&) const = default;
};
struct Unmaximize {
  bool operator==(const Unmaximize&) const = default;
};
struct Unminimize {
  bool operator==(const Unminimize&) const = default;
};
struct ShowWindow {
  bool operator==(const ShowWindow&) const = default;
};
struct FocusWindow {
  bool operator==(const FocusWindow&) const = default;
};
// Emit "win:dock" {"hidden": hidden} to every window.
struct EmitDock {
  bool hidden = false;
  bool operator==(const EmitDock&) const = default;
};
// Start the hover watch (WidgetParking::hover_tick, while the pointer is near).
struct StartHoverWatch {
  bool operator==(const StartHoverWatch&) const = default;
};
// Run WidgetParking::slide_frame(generation, ...) now and at each next_at.
struct StartSlide {
  std::uint64_t generation = 0;
  bool operator==(const StartSlide&) const = default;
};
// After 400 ms call WidgetParking::leave_check(generation, facts).
struct StartLeaveCheck {
  std::uint64_t generation = 0;
  bool operator==(const StartLeaveCheck&) const = default;
};
// Read the pointer and call WidgetParking::hover_slide_ended(pointer, facts).
struct CheckPointerLeft {
  bool operator==(const CheckPointerLeft&) const = default;
};
// Read the pointer every kHoverPoll and call WidgetParking::leave_watch_tick
// until it says to stop.
struct StartLeaveWatch {
  bool operator==(const StartLeaveWatch&) const = default;
};
// Set the shared park hold (ShellState), which the backup dialogs use too.
struct SetHold {
  bool on = false;
  bool operator==(const SetHold&) const = default;
};
// After 400 ms clear the park hold.
struct ReleaseHoldLater {
  bool operator==(const ReleaseHoldLater&) const = default;
};
// Store the patch in the settings (no "settings:changed").
struct SaveSettings {
  Json patch;
  bool operator==(const SaveSettings&) const = default;
};
// Read the facts again (the settings have changed) and call layout().
struct RunLayout {
  bool operator==(const RunLayout&) const = default;
};

}  // namespace act

using WidgetAction = std::variant<act::PlaceWindow, act::SetSizeLimits, act::Unmaximize, act::Unminimize,
                                  act::ShowWindow, act::FocusWindow, act::EmitDock, act::StartHoverWatch,
                                  act::StartSlide, act::StartLeaveCheck, act::CheckPointerLeft, act::StartLeaveWatch,
                                  act::SetHold, act::ReleaseHoldLater, act::SaveSettings, act::RunLayout>;
using Actions = std::vector<WidgetAction>;

}  // namespace vq::widget
