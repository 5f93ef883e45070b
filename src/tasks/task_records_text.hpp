#pragma once
// The task and folder payloads written straight to compact JSON text in one
// pass, without building a document tree: byte for byte what
// to_compact(tasks_payload(...)) gives, at a fraction of the allocations.
// For paths that hand the pages text (see bench/README.md, "Tasks").
#include <string>
#include <vector>

#include "tasks/task_records.hpp"

namespace vq {

std::string encode_tasks_payload(const std::vector<Task>& tasks, const std::vector<TaskException>& exceptions);
std::string encode_folders_payload(const std::vector<Folder>& folders);

}  // namespace vq
