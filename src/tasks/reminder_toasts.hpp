#pragma once
// The reminder toast window "reminder-toast" and the list of cards it shows.
// The list lives in ReminderState (oldest first); the page reads it on load and
// with every "reminder:toast" event.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "platform/windows.hpp"
#include "tasks/fired_reminder.hpp"
#include "tasks/reminder_state.hpp"

namespace vq {

inline constexpr std::string_view kReminderToastLabel = "reminder-toast";
inline constexpr int kToastWidth = 336;
inline constexpr int kToastMinHeight = 96;
inline constexpr int kToastMaxHeight = 452;

// Logical pixels between the toast and the work area's bottom right corner.
inline constexpr double kToastGap = 12;

platform::WindowOptions reminder_toast_window_options();

// Top-left corner of a width x height (logical) toast kToastGap logical
// pixels in from the work area's bottom right corner; the work area is
// physical, `scale` physical pixels per logical one.
platform::Point toast_position(const platform::Rect& work_area, double scale, double width, double height);

// The card of a fired reminder: the task's own id, title, list, priority and
// repeat type (an occurrence's overrides are not applied).
ReminderToast to_reminder_toast(const FiredReminder& reminder);

// Appends the cards in order, leaving out any whose (id, due date, due time)
// the list already holds.
void add_reminder_toasts(ReminderState& state, const std::vector<FiredReminder>& reminders);

// "reminder:toast" to every window with the whole list.
void emit_reminder_toasts(App& app);

// Main thread: moves the window to the bottom right of its monitor's work
// area for its current size.
void place_reminder_toast(App& app);

// From any thread: on the main thread, builds the window when it is missing,
// places and shows it, then sends the list (also when the build failed).
void present_reminder_toasts(App& app);

// The bodies of the window's commands (main thread).
void resize_reminder_toast(App& app, double height);
void dismiss_reminder_toast(App& app, const std::string& id, const std::optional<std::string>& due_date,
                            const std::optional<std::string>& due_time);
void clear_reminder_toasts(App& app);
std::vector<ReminderToast> reminder_toasts(ReminderState& state);

void register_reminder_toast_commands(CommandTable& table);

}  // namespace vq
