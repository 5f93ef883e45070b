#include "tasks/task_events.hpp"

#include <fmt/format.h>

#include "app/event_names.hpp"
#include "base/log.hpp"
#include "tasks/exception_store.hpp"
#include "tasks/folder_store.hpp"
#include "tasks/task_records_text.hpp"
#include "tasks/task_store.hpp"
#include "tasks/tasks_payload_cache.hpp"

namespace vq {

namespace {

// Written as the rows come: holding every task as well as its text cost more
// than the lock is held for the writing. Without a version: a page takes it
// whole and reads the list again before it applies a later change.
Result<JsonText> read_every_row(Database& db) {
  std::optional<TasksPayloadWriter> writer;
  VQ_TRY(for_each_task(
      db, [&](std::size_t n) { writer.emplace(256 + n * 640); }, [&](Task& t) { writer->add(t); }));
  VQ_TRY(for_each_exception(db, [&](TaskException& e) { writer->add(e); }));
  return JsonText{std::move(*writer).finish()};
}

}  // namespace

Result<JsonText> read_tasks_payload(App& app) {
  return app.state().with_db([&](Database& db) -> Result<JsonText> {
    if (app.has_part<TasksPayloadState>()) {
      auto kept = app.part<TasksPayloadState>().cache.with([&](TasksPayloadCache& c) -> Result<JsonText> {
        auto text = c.payload(db);
        if (!text) return text.take_error();
        // The page channel keeps it as that event's payload of this version.
        return JsonText{std::move(text).value(),
                        fmt::format(R"(,"event":"{}","version":{})", events::kTasksUpdated, c.version())};
      });
      if (kept) return kept;
      log_line(fmt::format("[tasks] the kept task list is read again in full: {}", kept.error()));
    }
    return read_every_row(db);
  });
}

void prepare_tasks_payload(App& app) {
  if (!app.has_part<TasksPayloadState>()) return;
  Status made = app.state().with_db([&](Database& db) {
    return app.part<TasksPayloadState>().cache.with([&](TasksPayloadCache& c) { return c.prepare(db); });
  });
  if (!made) log_line(fmt::format("[tasks] the task list could not be read ahead: {}", made.error()));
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

// The next event from the kept text: what changed, for pages holding the
// last one; whole where the receivers keep none.
Result<JsonText> next_tasks_event(App& app) {
  const bool whole = !app.platform().keeps_payloads();
  return app.state().with_db([&](Database& db) -> Result<JsonText> {
    auto event =
        app.part<TasksPayloadState>().cache.with([&](TasksPayloadCache& c) { return c.next_event(db, whole); });
    if (!event) return event.take_error();
    std::string beside = fmt::format(R"(,"version":{})", event->version);
    if (event->base) beside += fmt::format(R"(,"base":{})", *event->base);
    return JsonText{std::move(event->text), std::move(beside)};
  });
}

}  // namespace

void emit_tasks_updated(App& app) {
  if (app.has_part<TasksPayloadState>()) {
    auto event = next_tasks_event(app);
    if (event) {
      app.emit(events::kTasksUpdated, std::move(event).value());
      return;
    }
    log_line(fmt::format("[tasks] the task list is sent whole, its changes unknown: {}", event.error()));
  }
  emit_read(app, events::kTasksUpdated, app.state().with_db([](Database& db) { return read_every_row(db); }));
}

void emit_folders_updated(App& app) { emit_read(app, events::kFoldersUpdated, read_folders_payload(app)); }

}  // namespace vq
