/*
 * Registers the task commands the pages call and ties each to a store function. Changes go through
 * change_tasks, which runs the store call under the database lock and tells the windows after
 * releasing it, so a handler must not emit the update itself or hold the lock around it. The
 * single-purpose moves build a small TaskPatch and share the path of update_task.
 */
#include "tasks/task_commands.hpp"

#include "base/ids.hpp"
#include "tasks/reminder_toasts.hpp"
#include "tasks/task_events.hpp"
#include "tasks/task_store.hpp"
#include "tasks/tasks_payload_cache.hpp"

namespace vq {
namespace {

// A patch that changes one field only.
TaskPatch due_date_patch(std::optional<std::string> date) {
  TaskPatch p;
  // The emplace sets the outer optional, which marks the field as changed; the inner one may still
  // be empty. A null date therefore clears the due date instead of leaving it alone.
  p.due_date.emplace(std::move(date));
  p.touches_reminders = true;
  return p;
}

TaskPatch folder_patch(std::optional<std::int64_t> folder_id) {
  TaskPatch p;
  // An absent folder id is likewise a change, taking the task out of its folder. The reminder flag
  // stays unset, as no date moves.
  p.folder_id.emplace(folder_id);
  return p;
}

TaskPatch span_patch(std::string start, std::string end) {
  TaskPatch p;
  // Both ends travel in one patch, so a move is one store call and one event, with no state in
  // between where only one end has moved.
  p.due_date.emplace(std::move(start));
  p.end_date.emplace(std::move(end));
  p.touches_reminders = true;
  return p;
}

Result<Task> apply_patch(App& app, const std::string& id, const TaskPatch& patch) {
  // The patch is captured by reference, which is fine because change_tasks runs the lambda before
  // it returns. An error from the store goes back to the page and no event is sent.
  return change_tasks(app, [&](Database& db) { return update_task_row(db, id, patch); });
}

}  // namespace

void register_task_commands(CommandTable& table) {
  register_task_record_commands(table);
  register_occurrence_commands(table);
  register_folder_commands(table);
  register_attachment_commands(table);
  register_reminder_toast_commands(table);
}

void register_task_record_commands(CommandTable& table) {
  table.add("list_tasks", CommandKind::Sync, [](CommandContext& ctx) -> Result<JsonText> {
    auto list = read_tasks_payload(ctx.app);
    // The part is optional, so its presence is checked before the mark is set. The mark comes
    // after the read and does not depend on its success.
    if (ctx.app.has_part<TasksPayloadState>()) ctx.app.part<TasksPayloadState>().listed = true;
    return list;
  });

  table.add("create_task", CommandKind::Sync, arg_of<arg::Record<TaskInput>>("input"),
            [](CommandContext& ctx, TaskInput input) -> Result<Task> {
              // The id is made here and passed beside the input, so the page learns it from the
              // returned task.
              return change_tasks(ctx.app, [&](Database& db) { return insert_task(db, new_uuid(), input); });
            });

  table.add("update_task", CommandKind::Sync, arg_of<arg::Id>("id"), arg_of<arg::Record<TaskPatch>>("patch"),
            [](CommandContext& ctx, std::string id, TaskPatch patch) { return apply_patch(ctx.app, id, patch); });

  table.add("move_task_date", CommandKind::Sync, arg_of<arg::Id>("id"), arg_of<arg::OptText>("date"),
            [](CommandContext& ctx, std::string id, std::optional<std::string> date) {
              return apply_patch(ctx.app, id, due_date_patch(std::move(date)));
            });

  table.add("set_task_folder", CommandKind::Sync, arg_of<arg::Id>("id"), arg_of<arg::OptInteger>("folderId"),
            [](CommandContext& ctx, std::string id, std::optional<std::int64_t> folder_id) {
              return apply_patch(ctx.app, id, folder_patch(folder_id));
            });

  table.add("move_task_span", CommandKind::Sync, arg_of<arg::Id>("id"), arg_of<arg::Text>("start"),
            arg_of<arg::Text>("end"), [](CommandContext& ctx, std::string id, std::string start, std::string end) {
              return apply_patch(ctx.app, id, span_patch(std::move(start), std::move(end)));
            });

  table.add("toggle_task", CommandKind::Sync, arg_of<arg::Id>("id"), arg_of<arg::Flag>("completed"),
            [](CommandContext& ctx, std::string id, bool completed) {
              return change_tasks(ctx.app, [&](Database& db) { return set_task_completed(db, id, completed); });
            });

  table.add("snooze_task", CommandKind::Sync, arg_of<arg::Id>("id"), arg_of<arg::OptInteger>("minutes"),
            [](CommandContext& ctx, std::string id, std::optional<std::int64_t> minutes) {
              // Missing minutes are passed on as absent; no default is chosen here.
              return change_tasks(ctx.app, [&](Database& db) { return snooze_task_row(db, id, minutes); });
            });

  table.add("delete_task", CommandKind::Sync, arg_of<arg::Id>("id"), [](CommandContext& ctx, std::string id) -> Status {
    // The folder is resolved before the database is touched, so if that fails the rows stay, no
    // event goes out and the page gets the error.
    auto tasks_dir = ctx.app.data_dir().tasks_dir();
    if (!tasks_dir) return tasks_dir.take_error();
    return change_tasks(ctx.app, [&](Database& db) { return delete_task_rows(db, tasks_dir.value(), id); });
  });
}

}  // namespace vq
