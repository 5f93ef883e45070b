#pragma once
// Rows of `tasks`. Every function takes the open connection; the caller holds
// the database lock. A row that cannot be read is left out of a list, but a
// query that fails is an error, never a shorter list: what a list feeds (a
// reply, an event, a snapshot) must not stand in for data it could not read.
// Writes report the database's message or the program's own text.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/db.hpp"
#include "tasks/task_inputs.hpp"
#include "tasks/task_records.hpp"

namespace vq {

// "SELECT <the columns map_task_row reads> FROM tasks <tail>".
std::string select_tasks(std::string_view tail);
Result<Task> map_task_row(const Statement& row);

std::optional<Task> load_task(Database& db, std::string_view id);
// Every task by creation time, each with its attachments.
Result<std::vector<Task>> load_tasks(Database& db);
// The same tasks handed over one at a time as they are read; `count` is
// called once before them with the number of tasks (a size hint). After an
// error some tasks may have been handed over already.
Status for_each_task(Database& db, const std::function<void(std::size_t)>& count,
                     const std::function<void(Task&)>& each);
// The same, each task's attachments read with it rather than all first: what
// is held is one task (a day's snapshot of a large store).
Status for_each_task_read_alone(Database& db, const std::function<void(Task&)>& each);
// The same without their attachments (left empty).
Status for_each_task_row(Database& db, const std::function<void(std::size_t)>& count,
                         const std::function<void(Task&)>& each);
Status task_exists(Database& db, std::string_view id);
// "文件夹不存在" / "文件夹与任务所属清单不匹配".
Status check_task_folder(Database& db, std::int64_t folder_id, std::string_view category);

// Checks and normalises the input and inserts it under `id`.
Result<Task> insert_task(Database& db, const std::string& id, const TaskInput& input);
Result<Task> update_task_row(Database& db, std::string_view id, const TaskPatch& patch);
Result<Task> set_task_completed(Database& db, std::string_view id, bool completed);
Status snooze_task_row(Database& db, std::string_view id, std::optional<std::int64_t> minutes);
// The row and its exceptions in one transaction, then its attachments.
Status delete_task_rows(Database& db, const std::filesystem::path& tasks_dir, std::string_view id);

// Now plus max(minutes, 1) minutes, 15 when absent, at most a year ahead.
std::string snooze_until_from_now(std::optional<std::int64_t> minutes);

}  // namespace vq
