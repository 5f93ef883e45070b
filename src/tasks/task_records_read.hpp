#pragma once
// Reading the task, folder and exception records back from JSON
// (the backup document's "tasks", "folders" and "exceptions" arrays). Each
// element may be an object (unknown keys skipped, required keys checked) or an
// array of the values in field order. Only JSON types are checked; normalising is the importer's job.
// Repeated keys never get this far: parse_json refuses them.
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "tasks/task_records.hpp"

namespace vq {

Result<std::vector<Task>> deserialize_task(const Json& array);
Result<std::vector<Folder>> deserialize_folder(const Json& array);
Result<std::vector<TaskException>> deserialize_task_exception(const Json& array);

}  // namespace vq
