#include "tasks/task_events.hpp"

#include "tasks/exception_store.hpp"
#include "tasks/folder_store.hpp"
#include "tasks/task_store.hpp"

namespace vq {

Json read_tasks_payload(App& app) {
  std::vector<Task> tasks;
  std::vector<TaskException> exceptions;
  app.state().with_db([&](Database& db) {
    tasks = load_tasks(db);
    exceptions = load_exceptions(db);
  });
  // The JSON is built after the lock is released.
  return tasks_payload(std::move(tasks), std::move(exceptions));
}

Json read_folders_payload(App& app) {
  auto folders = app.state().with_db([](Database& db) { return load_folders(db); });
  return folders_payload(folders);
}

void emit_tasks_updated(App& app) { app.emit("tasks:updated", read_tasks_payload(app)); }

void emit_folders_updated(App& app) { app.emit("folders:updated", read_folders_payload(app)); }

}  // namespace vq
