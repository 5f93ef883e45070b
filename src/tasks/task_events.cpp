#include "tasks/task_events.hpp"

#include "tasks/exception_store.hpp"
#include "tasks/folder_store.hpp"
#include "tasks/task_records_text.hpp"
#include "tasks/task_store.hpp"

namespace vq {

JsonText read_tasks_payload(App& app) {
  // Written as the rows come, under the lock: holding every task as well as
  // its text cost more than the lock is held for the writing.
  std::optional<TasksPayloadWriter> writer;
  app.state().with_db([&](Database& db) {
    for_each_task(
        db, [&](std::size_t n) { writer.emplace(256 + n * 640); }, [&](Task& t) { writer->add(t); });
    for_each_exception(db, [&](TaskException& e) { writer->add(e); });
  });
  return JsonText{std::move(*writer).finish()};
}

Json read_folders_payload(App& app) {
  auto folders = app.state().with_db([](Database& db) { return load_folders(db); });
  return folders_payload(folders);
}

void emit_tasks_updated(App& app) { app.emit("tasks:updated", read_tasks_payload(app)); }

void emit_folders_updated(App& app) { app.emit("folders:updated", read_folders_payload(app)); }

}  // namespace vq
