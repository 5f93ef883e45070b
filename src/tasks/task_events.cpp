#include "tasks/task_events.hpp"

#include <fmt/format.h>

#include "app/event_names.hpp"
#include "base/log.hpp"
#include "tasks/exception_store.hpp"
#include "tasks/folder_store.hpp"
#include "tasks/task_records_text.hpp"
#include "tasks/task_store.hpp"

namespace vq {

Result<JsonText> read_tasks_payload(App& app) {
  // Written as the rows come, under the lock: holding every task as well as
  // its text cost more than the lock is held for the writing.
  std::optional<TasksPayloadWriter> writer;
  Status read = app.state().with_db([&](Database& db) -> Status {
    VQ_TRY(for_each_task(
        db, [&](std::size_t n) { writer.emplace(256 + n * 640); }, [&](Task& t) { writer->add(t); }));
    return for_each_exception(db, [&](TaskException& e) { writer->add(e); });
  });
  if (!read) return read.take_error();
  return JsonText{std::move(*writer).finish()};
}

Result<Json> read_folders_payload(App& app) {
  auto folders = app.state().with_db([](Database& db) { return load_folders(db); });
  if (!folders) return folders.take_error();
  return folders_payload(folders.value());
}

namespace {

// A list that cannot be read is not sent as a shorter one: the windows keep
// what they show.
template <class T>
void emit_read(App& app, std::string_view event, Result<T> payload) {
  if (!payload) {
    log_line(fmt::format("[tasks] {} not sent, the data cannot be read: {}", event, payload.error()));
    return;
  }
  app.emit(event, std::move(payload).value());
}

}  // namespace

void emit_tasks_updated(App& app) { emit_read(app, events::kTasksUpdated, read_tasks_payload(app)); }

void emit_folders_updated(App& app) { emit_read(app, events::kFoldersUpdated, read_folders_payload(app)); }

}  // namespace vq
