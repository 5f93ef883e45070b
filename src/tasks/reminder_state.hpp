#pragma once
// The reminder side's runtime state, an App part: reminders held back during
// quiet hours, the cards of the reminder toast window and what the last scan
// read. Each behind its own lock.
#include <vector>

#include "app/app.hpp"
#include "base/locked.hpp"
#include "tasks/fired_reminder.hpp"
#include "tasks/reminder_snapshot.hpp"
#include "tasks/task_records.hpp"

namespace vq {

struct ReminderState {
  // Reminders that fired during quiet hours, oldest first.
  Locked<std::vector<FiredReminder>> deferred_reminders;
  // The cards of the reminder toast window, oldest first.
  Locked<std::vector<ReminderToast>> toasts;
  // Taken only under the database lock.
  Locked<ReminderSnapshot> scan_snapshot;
};

inline ReminderState& reminder_state(App& app) { return app.part<ReminderState>(); }

}  // namespace vq
