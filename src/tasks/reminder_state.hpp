#pragma once
// The reminder side's runtime state, an App part: reminders held back during
// quiet hours and the cards of the reminder toast window. Each list behind
// its own lock.
#include <vector>

#include "app/app.hpp"
#include "base/locked.hpp"
#include "tasks/fired_reminder.hpp"
#include "tasks/task_records.hpp"

namespace vq {

struct ReminderState {
  // Reminders that fired during quiet hours, oldest first.
  Locked<std::vector<FiredReminder>> deferred_reminders;
  // The cards of the reminder toast window, oldest first.
  Locked<std::vector<ReminderToast>> toasts;
};

inline ReminderState& reminder_state(App& app) { return app.part<ReminderState>(); }

}  // namespace vq
