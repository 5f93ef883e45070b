#pragma once
// The reminder scan: every 30 seconds the ticker asks which reminder slots
// have come due, marks them in the database and shows them (toast and
// chime), holds them back during quiet hours, or drops them.
#include <functional>
#include <vector>

#include "app/app.hpp"
#include "base/db.hpp"
#include "base/time.hpp"
#include "tasks/fired_reminder.hpp"
#include "tasks/reminder_snapshot.hpp"

namespace vq {

// Where the scan reads the time: the system clock in the program, a fixed
// clock in tests. Local dates follow the process's time zone (TZ).
using ScanClock = std::function<SysTime()>;

// Finds the slots due at `now`, marks each in its task or occurrence row and
// returns them in the order they fired. The caller holds the database lock.
// `kept` carries what one pass read to the next.
std::vector<FiredReminder> fire_due_slots(Database& db, SysTime now, ReminderSnapshot& kept);
std::vector<FiredReminder> fire_due_slots(Database& db, SysTime now);

// One pass. `gap` is true when the ticker slept far longer than it meant to
// (the machine was suspended). Takes the locks it needs itself; never fails.
void scan_reminders(App& app, bool gap);
void scan_reminders(App& app, bool gap, const ScanClock& clock);

}  // namespace vq
