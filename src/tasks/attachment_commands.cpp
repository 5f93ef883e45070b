/*
 * Registers the task attachment commands under the names the page calls them by. The Sync ones
 * work on the database directly: the list reads through with_db, and the edits go through
 * change_tasks. The Async ones hand dialog-free file, decoding and network work to the blocking
 * pool and wait for its result.
 */
#include "base/page_title.hpp"
#include "tasks/attachment_jobs.hpp"
#include "tasks/attachment_store.hpp"
#include "tasks/task_commands.hpp"
#include "tasks/task_events.hpp"
#include "tasks/task_texts.hpp"

namespace vq {

void register_attachment_commands(CommandTable& table) {
  // The argument specs line up by position with the lambda's parameters after the context, here
  // and in the commands below, so both lists must change together.
  table.add("task_attachment_list", CommandKind::Sync, arg_of<arg::Id>("taskId"),
            [](CommandContext& ctx, std::string task_id) -> Result<std::vector<TaskAttachment>> {
              return ctx.app.state().with_db([&](Database& db) { return list_task_attachments(db, task_id); });
            });

  // A missing title is passed on as an empty optional, which leaves the choice of a name to
  // add_task_link_attachment.
  table.add("task_attachment_add_link", CommandKind::Sync, arg_of<arg::Id>("taskId"), arg_of<arg::Text>("url"),
            arg_of<arg::OptText>("title"),
            [](CommandContext& ctx, std::string task_id, std::string url, std::optional<std::string> title) {
              return change_tasks(ctx.app,
                                  [&](Database& db) { return add_task_link_attachment(db, task_id, url, title); });
            });

  table.add("task_attachment_update_name", CommandKind::Sync, arg_of<arg::Id>("attachmentId"),
            arg_of<arg::Text>("name"), [](CommandContext& ctx, std::string id, std::string name) {
              return change_tasks(ctx.app, [&](Database& db) { return rename_task_attachment(db, id, name); });
            });

  // The tasks folder is resolved before change_tasks starts, so when it is unavailable the command
  // fails with the database untouched.
  table.add("task_attachment_delete", CommandKind::Sync, arg_of<arg::Id>("attachmentId"),
            [](CommandContext& ctx, std::string id) -> Status {
              auto tasks_dir = ctx.app.data_dir().tasks_dir();
              if (!tasks_dir) return tasks_dir.take_error();
              return change_tasks(ctx.app,
                                  [&](Database& db) { return delete_task_attachment(tasks_dir.value(), db, id); });
            });

  // One call registers both groups. A caller that also ran register_attachment_job_commands would
  // add the same names twice.
  register_attachment_job_commands(table);
}

// Dialog, file and network work runs on the blocking pool; the body waits
// for it on a worker, never on the main thread.
void register_attachment_job_commands(CommandTable& table) {
  // The job borrows app and the argument strings by reference. That holds because the body stays
  // in run_and_wait, keeping its locals alive, until the job has finished.
  table.add("task_attachment_add_blob", CommandKind::Async, arg_of<arg::Id>("taskId"), arg_of<arg::Text>("name"),
            arg_of<arg::Text>("ext"), arg_of<arg::Text>("dataBase64"),
            [](CommandContext& ctx, std::string task_id, std::string name, std::string ext, std::string data) {
              auto& app = ctx.app;
              return app.blocking().run_and_wait<TaskAttachment>(
                  [&] { return add_task_blob(app, task_id, name, ext, data); }, texts::kAttachmentJobFailed);
            });

  table.add("task_attachment_add_files", CommandKind::Async, arg_of<arg::Id>("taskId"), arg_of<arg::Texts>("paths"),
            [](CommandContext& ctx, std::string task_id, std::vector<std::string> paths) {
              auto& app = ctx.app;
              return app.blocking().run_and_wait<std::vector<TaskAttachment>>(
                  [&] { return add_task_files(app, task_id, paths); }, texts::kAttachmentJobFailed);
            });

  // Runs in two steps: the fetch on the pool, then the rename in the database. The network wait
  // comes first and outside change_tasks, so a slow site does not hold up database work.
  table.add("task_attachment_fetch_title", CommandKind::Async, arg_of<arg::Id>("attachmentId"),
            arg_of<arg::Text>("url"), [](CommandContext& ctx, std::string id, std::string url) -> Result<std::string> {
              auto title = ctx.app.blocking().run_and_wait<std::string>([&] { return fetch_link_title(url); },
                                                                        texts::kFetchJobFailed);
              // A failed fetch ends here and leaves the attachment's name as it was.
              if (!title) return title;
              // Whatever attachment has the id takes the title; the page chose the address.
              VQ_TRY(change_tasks(ctx.app, [&](Database& db) { return rename_task_attachment(db, id, *title); }));
              // Reached only once the rename has succeeded, so the page never receives a title
              // that was not stored.
              return title;
            });
}

}  // namespace vq
