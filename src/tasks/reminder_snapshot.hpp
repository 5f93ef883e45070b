#pragma once
// What a reminder pass read of the database, kept for the next pass: while no
// row of the file has changed the pass every 30 s reads nothing again, and
// after a write through the same connection it reads the written tasks alone.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/change_stamp.hpp"
#include "base/db.hpp"
#include "tasks/task_records.hpp"

namespace vq {

struct ReminderSnapshot {
  // None: nothing kept, the next pass reads afresh.
  std::optional<ChangeStamp> stamp;
  // The local date the pass ran for; another day reads afresh.
  std::string today;
  // The tasks that can still fire today without a change: one-off tasks with
  // a slot not yet fired or a snooze, series with an occurrence today. In the
  // order a full read gives them (completion, then row id), each with its key.
  struct Kept {
    std::pair<bool, std::int64_t> order;
    Task task;
  };
  std::vector<Kept> tasks;
  // Open occurrences moved onto today, by series.
  std::unordered_map<std::string, std::vector<TaskException>> moved;
  // Each series' row of today, as far as a pass has asked for it.
  std::unordered_map<std::string, std::optional<TaskException>> today_rows;
};

}  // namespace vq
