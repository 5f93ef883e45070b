#pragma once
// Rows of `folders`: a tree of at most two levels inside one list. The caller
// holds the database lock.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/db.hpp"
#include "tasks/task_inputs.hpp"
#include "tasks/task_records.hpp"

namespace vq {

Result<Folder> map_folder_row(const Statement& row);
std::optional<Folder> load_folder(Database& db, std::int64_t id);
// Every folder by sort_order, then id; a query that fails is an error (a row
// that cannot be read is left out).
Result<std::vector<Folder>> load_folders(Database& db);

// Appends the ids of the tasks filed directly in the folder.
Status folder_task_ids(Database& db, std::int64_t folder_id, std::vector<std::string>& ids);
// Runs `prefix + " folder_id = ?1"` for the folder, then each sub-folder;
// the sum of the changed rows.
Result<std::int64_t> apply_to_folder_tasks(Database& db, std::int64_t folder_id,
                                           const std::vector<std::int64_t>& sub_folders, std::string_view prefix);

Result<Folder> create_folder_row(Database& db, const FolderInput& input);
Status rename_folder_row(Database& db, std::int64_t id, std::string_view name);
// Deletes the folder and its sub-folders; their tasks are deleted ("delete"),
// moved to the parent folder ("parent") or to the list root (anything else).
// The number of tasks affected.
Result<std::int64_t> delete_folder_tree(Database& db, const std::filesystem::path& tasks_dir, std::int64_t id,
                                        std::string_view task_action);
// Moves a folder under a first-level parent, or to the first level of its own
// or another list; its sub-folders and all their tasks follow the list.
Status relocate_folder(Database& db, std::int64_t id, std::optional<std::int64_t> new_parent,
                       const std::optional<std::string>& new_category);

}  // namespace vq
