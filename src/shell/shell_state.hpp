#pragma once
// The desktop shell's runtime state, an App part: the widget's mode, the copy
// of its dock side, the park hold and the widget window's parking machine.
#include <atomic>
#include <string>

#include "app/app.hpp"
#include "base/locked.hpp"
#include "shell/widget_runtime.hpp"

namespace vq {

struct ShellState {
  explicit ShellState(std::string dock_side) : dock(std::move(dock_side)) {}

  // "focus" or "expanded" (any other text is laid out as focus).
  Locked<std::string> mode{"focus"};
  // A copy of the "dock" setting, set at start and by update_settings.
  Locked<std::string> dock;
  // Set while a backup dialog or a reveal keeps the widget from re-parking;
  // written from other threads too.
  std::atomic<bool> hold{false};
  // The widget window's parking machine and timers: main thread only.
  widget::WidgetRuntime widget;
};

inline ShellState& shell_state(App& app) { return app.part<ShellState>(); }

}  // namespace vq
