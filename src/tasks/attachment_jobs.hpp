#pragma once
// The task attachment jobs that need the file system, run on the blocking
// pool; adding files and data is the owners' shared flow
// (attachments/owner_files.hpp) with the task as owner.
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "attachments/owner_files.hpp"
#include "tasks/task_records.hpp"

namespace vq {

// Pasted or dropped data as a new archived file of the task.
Result<TaskAttachment> add_task_blob(App& app, std::string_view task_id, std::string_view name, std::string_view ext,
                                     std::string_view data_base64);

// Copies of the files at `paths`, all or none, in the order given.
Result<std::vector<TaskAttachment>> add_task_files(App& app, std::string_view task_id,
                                                   const std::vector<std::string>& paths);

}  // namespace vq
