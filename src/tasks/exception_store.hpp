#pragma once
// Rows of `task_exceptions`, one per (task, occurrence date), and the changes
// the occurrence commands make to them. The caller holds the database lock;
// every change reads the row (or starts a fresh one), sets its own fields and
// writes the whole row back with one upsert.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/db.hpp"
#include "tasks/task_inputs.hpp"
#include "tasks/task_records.hpp"

namespace vq {

// "SELECT <the columns map_exception_row reads> FROM task_exceptions <tail>".
std::string select_exceptions(std::string_view tail);
Result<TaskException> map_exception_row(const Statement& row);
std::optional<TaskException> get_exception(Database& db, std::string_view task_id, std::string_view date);
// Every exception by date; a query that fails is an error (a row that
// cannot be read is left out).
Result<std::vector<TaskException>> load_exceptions(Database& db);
Status for_each_exception(Database& db, const std::function<void(TaskException&)>& each);
Status upsert_exception(Database& db, const TaskException& e);
// Not done, not skipped, nothing overridden.
TaskException fresh_exception(std::string_view task_id, std::string_view date);

// "任务不存在" / "该任务不是循环任务".
Result<Task> load_recurring_task(Database& db, std::string_view id);

Status skip_occurrence_row(Database& db, std::string_view id, std::string_view date);
Status set_occurrence_done(Database& db, std::string_view id, std::string_view date, bool completed);
// Moving an occurrence onto its own date clears an earlier move.
Status move_occurrence_row(Database& db, std::string_view id, std::string_view from, std::string_view to);
Status snooze_occurrence_row(Database& db, std::string_view id, std::string_view date,
                             std::optional<std::int64_t> minutes);
Status update_occurrence_row(Database& db, std::string_view id, std::string_view date, const OccurrenceInput& in);

}  // namespace vq
