#pragma once
// The task and folder payloads written straight to compact JSON text in one
// pass, without building a document tree: byte for byte what
// to_compact(tasks_payload(...)) gives, at a fraction of the allocations.
// For paths that hand the pages text (see bench/README.md, "Tasks").
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tasks/task_records.hpp"

namespace vq {

// {"tasks":[...],"exceptions":[...]} written as the rows are read, so a
// large store is never held twice: every task first, then the exceptions.
class TasksPayloadWriter {
 public:
  explicit TasksPayloadWriter(std::size_t expected_bytes);
  ~TasksPayloadWriter();
  TasksPayloadWriter(const TasksPayloadWriter&) = delete;
  TasksPayloadWriter& operator=(const TasksPayloadWriter&) = delete;

  void add(const Task& task);
  void add(const TaskException& exception);
  std::string finish() &&;

 private:
  struct Writer;
  void close_tasks();
  std::string out_;
  std::unique_ptr<Writer> writer_;
  bool in_exceptions_ = false;
};

std::string encode_tasks_payload(const std::vector<Task>& tasks, const std::vector<TaskException>& exceptions);
std::string encode_folders_payload(const std::vector<Folder>& folders);

}  // namespace vq
