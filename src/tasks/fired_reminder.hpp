#pragma once
#include <optional>
#include <string>

#include "tasks/task_records.hpp"

namespace vq {

// One reminder slot that fired: the task as the scan read it, with `due_date`
// the day shown, `due_time` the slot's time, `notified_at` the slot key and no
// snooze. `occurrence_date` is the series date of an occurrence moved onto
// the day shown; none otherwise.
struct FiredReminder {
  Task task;
  std::optional<std::string> occurrence_date;
};

}  // namespace vq
