/*
 * Reads arrays of tasks, folders and exceptions through one generic list reader, which is told the
 * record type and returns its error unchanged.
 */
#include "tasks/task_records_read.hpp"

#include "base/record_json.hpp"

namespace vq {

Result<std::vector<Task>> deserialize_task(const Json& array) { return read_record_list_json<Task>(array); }

Result<std::vector<Folder>> deserialize_folder(const Json& array) { return read_record_list_json<Folder>(array); }

Result<std::vector<TaskException>> deserialize_task_exception(const Json& array) {
  return read_record_list_json<TaskException>(array);
}

}  // namespace vq
