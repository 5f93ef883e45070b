#pragma once
// The widget window "main" in the running program: reads what the parking
// machine needs from the platform, carries out its actions and runs its polls
// and slides as main-loop timers. Main thread only.
#include <string>
#include <string_view>

#include "platform/windows.hpp"

namespace vq {

class App;

inline constexpr std::string_view kMainWindowLabel = "main";

// Sizes and places "main" for the current mode and settings.
void apply_main_window_layout(App& app);
// Stores the mode as given, lays the widget out and emits "mode:changed".
void apply_mode(App& app, std::string mode);
// Brings the widget forward from any state (hidden, minimised, parked).
void show_main_window(App& app);
// Shows the widget and keeps it from re-parking for a moment.
void reveal_main_window(App& app);
// Slides a parked tab out, shows and focuses the widget.
void undock_main_window(App& app);
// Re-applies parking and the hover watch, e.g. once the page of `label` has loaded.
void reapply_window_state(App& app, std::string_view label);

// Stores the widget's current place as its free position (no parked edge)
// and lays it out there; nothing when "main" or its position cannot be read.
void pin_main_window_in_place(App& app);

// Start-up: layout, then the window-event handler.
void attach_main_window(App& app);
// Resize, focus loss and close request of "main"; true keeps it open.
bool on_main_window_event(App& app, const platform::WindowEvent& event);

// The pages' reports.
void main_window_pointer_report(App& app, bool inside);
void main_window_hover_expand(App& app);
void main_window_drag_settled(App& app, double x, double y);
// After the platform's move has begun: poll until the drag has ended.
void start_drag_end_watch(App& app);

}  // namespace vq
