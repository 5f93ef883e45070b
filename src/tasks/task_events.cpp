#include "tasks/task_events.hpp"

#include "tasks/exception_store.hpp"
#include "tasks/folder_store.hpp"
#include "tasks/task_records_text.hpp"
#include "tasks/task_store.hpp"

namespace vq {

JsonText read_tasks_payload(App& app) {
  std::vector<Task> tasks;
  std::vector<TaskException> exceptions;
  app.state().with_db([&](Database& db) {
    tasks = load_tasks(db);
    exceptions = load_exceptions(db);
  });
  // The text is written after the lock is released.
  return JsonText{encode_tasks_payload(tasks, exceptions)};
}

Json read_folders_payload(App& app) {
  auto folders = app.state().with_db([](Database& db) { return load_folders(db); });
  return folders_payload(folders);
}

void emit_tasks_updated(App& app) { app.emit("tasks:updated", read_tasks_payload(app)); }

void emit_folders_updated(App& app) { app.emit("folders:updated", read_folders_payload(app)); }

}  // namespace vq
