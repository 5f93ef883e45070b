/*
 * Maps command names from the pages to the idea functions, declaring for each its argument names
 * and types. Work takes one of three routes. Plain reads run under the database lock and reply;
 * short changes go through change_ideas, which also announces them; longer jobs are handed to the
 * blocking pool while the command body waits. Functions that receive the App instead of a Database
 * are called without the lock, and no event is sent for them here.
 */
#include "inspiration/idea_commands.hpp"

#include "app/app.hpp"
#include "base/ids.hpp"
#include "inspiration/idea_attachments.hpp"
#include "inspiration/idea_file_jobs.hpp"
#include "inspiration/idea_merge.hpp"
#include "inspiration/idea_store.hpp"
#include "inspiration/idea_texts.hpp"
#include "inspiration/task_from_idea.hpp"
#include "shell/main_window.hpp"
#include "shell/shell_commands.hpp"
#include "tasks/task_texts.hpp"

namespace vq {
namespace {

// Runs `change(Database&)` under the database lock; after releasing it, and
// only when the change succeeded, tells every window that ideas changed.
template <class F>
auto change_ideas(App& app, F&& change) {
  // The deduced return type lets one helper carry a Status as well as a Result. Both test true on
  // success, which the next line relies on; an error is passed back unchanged and announces
  // nothing.
  auto result = app.state().with_db(std::forward<F>(change));
  if (result) emit_store_changed(app, "idea");
  return result;
}

// Commands on whole ideas. Only idea_create uses change_ideas; updating, deleting, merging and
// turning an idea into a task hand over the App, so a change to how ideas are announced has to be
// checked in those functions too.
void register_idea_record_commands(CommandTable& table) {
  table.add("idea_create", CommandKind::Sync, arg_of<arg::OptText>("title"), arg_of<arg::Text>("content"),
            [](CommandContext& ctx, std::optional<std::string> title, std::string content) {
              // The id is made here, not by the page, and a missing title is stored the same way
              // as an empty one.
              return change_ideas(
                  ctx.app, [&](Database& db) { return insert_idea(db, new_uuid(), title.value_or(""), content); });
            });

  // A read, so it takes the lock directly; going through change_ideas would tell every window of a
  // change that never happened.
  table.add("idea_get", CommandKind::Sync, arg_of<arg::Id>("id"), [](CommandContext& ctx, std::string id) {
    return ctx.app.state().with_db([&](Database& db) { return get_idea(db, id); });
  });

  // Written straight to text: the reply is as large as the library.
  table.add("idea_list", CommandKind::Sync, arg_of<arg::OptText>("query"),
            [](CommandContext& ctx, std::optional<std::string> query) -> Result<JsonTextOf<std::vector<Idea>>> {
              JsonTextOf<std::vector<Idea>> text;
              // The text is built while the lock is held. Only the finished string is moved into
              // the typed wrapper, so the reply is still declared as a list of ideas without the
              // records being built and serialised again.
              text.compact = ctx.app.state().with_db([&](Database& db) { return list_ideas_text(db, query); }).compact;
              return text;
            });

  // The tags stay optional all the way down, so update_idea can tell a page that sent no tags from
  // one that sent an empty list.
  table.add(
      "idea_update", CommandKind::Sync, arg_of<arg::Id>("id"), arg_of<arg::Text>("title"), arg_of<arg::Text>("content"),
      arg_of<arg::OptTexts>("tags"),
      [](CommandContext& ctx, std::string id, std::string title, std::string content,
         std::optional<std::vector<std::string>> tags) { return update_idea(ctx.app, id, title, content, tags); });

  table.add("idea_delete", CommandKind::Sync, arg_of<arg::Id>("id"),
            [](CommandContext& ctx, std::string id) { return delete_idea(ctx.app, id); });

  table.add("idea_merge", CommandKind::Async, arg_of<arg::Id>("targetId"), arg_of<arg::Ids>("sourceIds"),
            [](CommandContext& ctx, std::string target, std::vector<std::string> sources) {
              auto& app = ctx.app;
              // Capturing locals by reference is sound only because run_and_wait returns after the
              // job has its result. A job started without waiting would have to own target and
              // sources. The same holds for the other pool commands below.
              return app.blocking().run_and_wait<Idea>([&] { return merge_ideas(app, target, sources); },
                                                       texts::kMergeJobFailed);
            });

  // Not called by the pages: the widget opens its editor for a new task with
  // these link materials.
  table.add("inspiration_request_task", CommandKind::Sync, arg_of<arg::Text>("title"),
            arg_of<arg::Records<TaskLinkMaterial>>("links"),
            [](CommandContext& ctx, std::string title, std::vector<TaskLinkMaterial> links) -> Status {
              // Nothing is stored here: the window is shown, the title and links travel in the
              // event, and the reply is success whatever the page then does with them.
              show_main_window(ctx.app);
              emit_command(ctx.app, Json{{"type", "inspiration-task"}, {"title", title}, {"links", links}});
              return {};
            });

  table.add("create_task_from_idea", CommandKind::Async, arg_of<arg::Record<TaskInput>>("input"),
            arg_of<arg::Id>("ideaId"), [](CommandContext& ctx, TaskInput input, std::string idea_id) {
              auto& app = ctx.app;
              return app.blocking().run_and_wait<Task>([&] { return create_task_from_idea(app, input, idea_id); },
                                                       texts::kCreateJobFailed);
            });
}

// Short changes to single attachment rows. All four run inside change_ideas, so each successful
// call is announced as a change of ideas, not of attachments.
void register_idea_attachment_commands(CommandTable& table) {
  table.add("attachment_update_name", CommandKind::Sync, arg_of<arg::Id>("attachmentId"), arg_of<arg::Text>("name"),
            [](CommandContext& ctx, std::string id, std::string name) {
              return change_ideas(ctx.app, [&](Database& db) { return rename_idea_attachment(db, id, name); });
            });

  table.add("attachment_reorder", CommandKind::Sync, arg_of<arg::Id>("ideaId"), arg_of<arg::Ids>("orderedIds"),
            [](CommandContext& ctx, std::string idea_id, std::vector<std::string> ordered) {
              // The ids must cover the idea's whole current list. A page working from an outdated
              // list gets the mismatch error, and no event goes out.
              return change_ideas(ctx.app,
                                  [&](Database& db) { return reorder_idea_attachments(db, idea_id, ordered); });
            });

  table.add("attachment_delete", CommandKind::Sync, arg_of<arg::Id>("attachmentId"),
            [](CommandContext& ctx, std::string id) -> Status {
              // The folder is resolved before the lock is taken. If that fails, the command ends
              // with the row untouched; otherwise a row could be deleted with no way to reach its
              // copy.
              auto dir = ctx.app.data_dir().inspiration_dir();
              if (!dir) return dir.take_error();
              return change_ideas(ctx.app, [&](Database& db) { return delete_idea_attachment(dir.value(), db, id); });
            });

  table.add("attachment_add_link", CommandKind::Sync, arg_of<arg::Id>("ideaId"), arg_of<arg::Text>("url"),
            arg_of<arg::OptText>("title"),
            [](CommandContext& ctx, std::string idea_id, std::string url, std::optional<std::string> title) {
              // The return type is spelled out because the body returns both an error from VQ_TRY
              // and an Attachment result, which deduction could not reconcile.
              return change_ideas(ctx.app, [&](Database& db) -> Result<Attachment> {
                // The insert does not look up the idea itself. Checking inside the same hold of
                // the lock means the idea cannot be deleted between the check and the insert.
                VQ_TRY(get_idea(db, idea_id));
                return add_idea_link_attachment(db, idea_id, url, title);
              });
            });
}

// File work runs on the blocking pool; the body waits for it on a worker.
void register_idea_file_commands(CommandTable& table) {
  // The data is handed over still as base64 text, so a large paste is not decoded before the job
  // starts.
  table.add("attachment_add_blob", CommandKind::Async, arg_of<arg::Id>("ideaId"), arg_of<arg::Text>("name"),
            arg_of<arg::Text>("ext"), arg_of<arg::Text>("dataBase64"),
            [](CommandContext& ctx, std::string idea_id, std::string name, std::string ext, std::string data) {
              auto& app = ctx.app;
              return app.blocking().run_and_wait<Attachment>(
                  [&] { return store_idea_blob(app, idea_id, name, ext, data); }, texts::kAttachmentJobFailed);
            });

  table.add("attachment_add_files", CommandKind::Async, arg_of<arg::Id>("ideaId"), arg_of<arg::Texts>("paths"),
            [](CommandContext& ctx, std::string idea_id, std::vector<std::string> paths) {
              auto& app = ctx.app;
              return app.blocking().run_and_wait<std::vector<Attachment>>(
                  [&] { return attach_idea_files(app, idea_id, paths); }, texts::kAttachmentJobFailed);
            });

  table.add("idea_create_composite", CommandKind::Async, arg_of<arg::Text>("title"), arg_of<arg::Text>("content"),
            arg_of<arg::OptTexts>("paths"), arg_of<arg::OptRecords<LinkInput>>("urls"),
            [](CommandContext& ctx, std::string title, std::string content,
               std::optional<std::vector<std::string>> paths, std::optional<std::vector<LinkInput>> urls) {
              auto& app = ctx.app;
              return app.blocking().run_and_wait<Idea>(
                  [&] {
                    // Either list may be missing from the call; both then count as empty, so an
                    // idea of plain text takes the same path as one with files and links.
                    return create_composite_idea(app, title, content, paths.value_or(std::vector<std::string>{}),
                                                 urls.value_or(std::vector<LinkInput>{}));
                  },
                  texts::kCreateJobFailed);
            });

  table.add("attachment_relink", CommandKind::Async, arg_of<arg::Id>("attachmentId"), arg_of<arg::Text>("newPath"),
            [](CommandContext& ctx, std::string id, std::string new_path) {
              auto& app = ctx.app;
              return app.blocking().run_and_wait<Attachment>([&] { return relink_idea_attachment(app, id, new_path); },
                                                             texts::kRelinkJobFailed);
            });

  table.add("inspiration_check_paths", CommandKind::Async, arg_of<arg::Texts>("paths"),
            [](CommandContext& ctx, std::vector<std::string> paths) -> Result<std::vector<bool>> {
              // The check returns a bare list, wrapped in a Result to fit the job's type. The
              // failure text can be empty because the error is discarded just below.
              auto checked = ctx.app.blocking().run_and_wait<std::vector<bool>>(
                  [&] { return Result<std::vector<bool>>(check_paths_exist(paths)); }, "");
              // A failed job answers with an empty list, not an error. The caller should therefore
              // compare the reply's length with its own list before pairing the two by index.
              if (!checked) return std::vector<bool>{};
              return checked;
            });

  table.add("inspiration_read_file_base64", CommandKind::Async, arg_of<arg::Text>("path"),
            [](CommandContext& ctx, std::string path) {
              auto& app = ctx.app;
              // The App goes along with the path, so the reading function has the application's
              // state at hand and not just a file name.
              return app.blocking().run_and_wait<std::string>([&] { return read_file_as_base64(app, path); },
                                                              texts::kReadJobFailed);
            });
}

}  // namespace

void register_idea_commands(CommandTable& table) {
  register_idea_record_commands(table);
  register_idea_attachment_commands(table);
  register_idea_file_commands(table);
}

}  // namespace vq
