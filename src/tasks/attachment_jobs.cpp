/*
 * Binds the shared attachment jobs to tasks. Each entry point resolves the tasks folder, then
 * gives add_owner_blob or add_owner_files an owner with the task's id, a check that it exists and
 * a way to announce the change.
 */
#include "tasks/attachment_jobs.hpp"

#include "base/files.hpp"
#include "tasks/attachment_store.hpp"
#include "tasks/task_events.hpp"
#include "tasks/task_store.hpp"
#include "tasks/task_texts.hpp"

namespace vq {
namespace {

// The callbacks hold the id as a view and app by reference, so the owner must not outlive the
// caller's id string.
AttachmentOwner task_owner(App& app, const fs::path& tasks_dir, std::string_view task_id) {
  return {tasks_dir, task_id, [task_id](Database& db) { return task_exists(db, task_id); },
          [&app] { emit_tasks_updated(app); }};
}

}  // namespace

Result<TaskAttachment> add_task_blob(App& app, std::string_view task_id, std::string_view name, std::string_view ext,
                                     std::string_view data_base64) {
  auto tasks_dir = app.data_dir().tasks_dir();
  if (!tasks_dir) return tasks_dir.take_error();
  return add_owner_blob<TaskAttachment>(app, task_owner(app, tasks_dir.value(), task_id), name, ext, data_base64);
}

Result<std::vector<TaskAttachment>> add_task_files(App& app, std::string_view task_id,
                                                   const std::vector<std::string>& paths) {
  auto tasks_dir = app.data_dir().tasks_dir();
  if (!tasks_dir) return tasks_dir.take_error();
  return add_owner_files<TaskAttachment>(app, task_owner(app, tasks_dir.value(), task_id), paths);
}

}  // namespace vq
