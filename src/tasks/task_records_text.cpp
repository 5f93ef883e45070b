/*
 * Writes the task and folder payloads as JSON text into one string. TasksPayloadWriter opens the
 * object and the tasks array when built, appends an element per add, and closes everything in
 * finish. It moves on to the exceptions array once and cannot go back, so every task must be added
 * before the first exception.
 */
#include "tasks/task_records_text.hpp"

#include "base/json_text_writer.hpp"
#include "base/large_buffer.hpp"

namespace vq {
struct TasksPayloadWriter::Writer {
  explicit Writer(std::string& out) : text(out) {}
  JsonTextWriter text;
};

TasksPayloadWriter::TasksPayloadWriter(std::size_t expected_bytes) : writer_(std::make_unique<Writer>(out_)) {
  reserve_large(out_, expected_bytes);
  writer_->text.open('{');
  writer_->text.key("tasks");
  writer_->text.open('[');
}

// Defined here because unique_ptr needs the complete Writer to destroy it.
TasksPayloadWriter::~TasksPayloadWriter() = default;

void TasksPayloadWriter::add(const Task& task) {
  writer_->text.element();
  writer_->text.value(task);
}

void TasksPayloadWriter::add(const TaskException& exception) {
  if (!in_exceptions_) close_tasks();
  writer_->text.element();
  writer_->text.value(exception);
}

void TasksPayloadWriter::close_tasks() {
  writer_->text.close(']');
  writer_->text.key("exceptions");
  writer_->text.open('[');
  in_exceptions_ = true;
}

std::string TasksPayloadWriter::finish() && {
  // Without any exception the array is still opened, so the text ends in "exceptions":[]}.
  if (!in_exceptions_) close_tasks();
  writer_->text.close(']');
  writer_->text.close('}');
  return std::move(out_);
}

std::string encode_tasks_payload(const std::vector<Task>& tasks, const std::vector<TaskException>& exceptions) {
  // A size estimate, not a limit: 10 tasks and 2 exceptions give 64 + 6000 + 600 = 6664 bytes.
  TasksPayloadWriter writer(64 + tasks.size() * 600 + exceptions.size() * 300);
  for (const auto& t : tasks) writer.add(t);
  for (const auto& e : exceptions) writer.add(e);
  return std::move(writer).finish();
}

std::string encode_folders_payload(const std::vector<Folder>& folders) {
  std::string out;
  out.reserve(128 + folders.size() * 128);
  JsonTextWriter w(out);
  w.open('{');
  w.field("folders", folders);
  w.close('}');
  return out;
}

}  // namespace vq
