#pragma once
// Rows of `task_attachment`. The caller holds the database lock.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "attachments/attachment_rows.hpp"
#include "base/db.hpp"
#include "tasks/task_records.hpp"

namespace vq {

Result<TaskAttachment> map_attachment_row(const Statement& row);

// In position order, then insertion order; a failed query is an error.
Result<std::vector<TaskAttachment>> list_task_attachments(Database& db, std::string_view task_id);
// Every attachment row in one query, grouped by task id, each group in
// position order, then insertion order. A query that fails is an error.
Result<std::unordered_map<std::string, std::vector<TaskAttachment>>> load_all_task_attachments(Database& db);
std::optional<TaskAttachment> get_task_attachment(Database& db, std::string_view id);
// Trims the name; "附件名不能为空" / "附件不存在".
Status rename_task_attachment(Database& db, std::string_view id, std::string_view name);
// The rows and the task's folder of archived copies; failures are ignored.
void delete_task_attachments(const std::filesystem::path& tasks_dir, Database& db, std::string_view task_id);
// One row only, without its file: a job undoing its own inserts.
Status delete_task_attachment_row(Database& db, std::string_view id);
// One attachment and its archived copy inside the tasks folder's assets.
Status delete_task_attachment(const std::filesystem::path& tasks_dir, Database& db, std::string_view id);
// A link attachment at the end of the task's list.
Result<TaskAttachment> add_task_link_attachment(Database& db, std::string_view task_id, std::string_view url,
                                                const std::optional<std::string>& title);

}  // namespace vq
