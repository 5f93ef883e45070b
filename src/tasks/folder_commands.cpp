/*
 * Registers the folder commands and runs each store function inside with_db. Update events go out
 * after with_db has returned and only if the change succeeded, so a failed command reaches its
 * caller as an error without announcing anything. Commands that can touch task rows as well
 * announce the tasks first, then the folders.
 */
#include "tasks/folder_store.hpp"
#include "tasks/task_commands.hpp"
#include "tasks/task_events.hpp"

namespace vq {

void register_folder_commands(CommandTable& table) {
  table.add("list_folders", CommandKind::Sync,
            [](CommandContext& ctx) -> Result<Json> { return read_folders_payload(ctx.app); });

  table.add("create_folder", CommandKind::Sync, arg_of<arg::Record<FolderInput>>("input"),
            [](CommandContext& ctx, FolderInput input) {
              auto folder = ctx.app.state().with_db([&](Database& db) { return create_folder_row(db, input); });
              if (folder) emit_folders_updated(ctx.app);
              return folder;
            });

  table.add("rename_folder", CommandKind::Sync, arg_of<arg::Integer>("id"), arg_of<arg::Text>("name"),
            [](CommandContext& ctx, std::int64_t id, std::string name) {
              // Task rows refer to a folder by id, so a new name needs no tasks event.
              auto done = ctx.app.state().with_db([&](Database& db) { return rename_folder_row(db, id, name); });
              if (done) emit_folders_updated(ctx.app);
              return done;
            });

  table.add("delete_folder", CommandKind::Sync, arg_of<arg::Integer>("id"), arg_of<arg::Text>("taskAction"),
            [](CommandContext& ctx, std::int64_t id, std::string action) -> Result<std::int64_t> {
              // Resolved before any row is touched: if the tasks folder is not available, the
              // command ends with nothing deleted.
              auto tasks_dir = ctx.app.data_dir().tasks_dir();
              if (!tasks_dir) return tasks_dir.take_error();
              auto count = ctx.app.state().with_db(
                  [&](Database& db) { return delete_folder_tree(db, tasks_dir.value(), id, action); });
              if (!count) return count;
              // Sent even when count is 0, as the folders themselves have still been deleted.
              emit_tasks_updated(ctx.app);
              emit_folders_updated(ctx.app);
              return count;
            });

  table.add("move_folder", CommandKind::Sync, arg_of<arg::Integer>("id"), arg_of<arg::OptInteger>("newParentId"),
            arg_of<arg::OptText>("newCategory"),
            [](CommandContext& ctx, std::int64_t id, std::optional<std::int64_t> parent,
               std::optional<std::string> category) {
              auto done =
                  ctx.app.state().with_db([&](Database& db) { return relocate_folder(db, id, parent, category); });
              if (!done) return done;
              // A move to another list also rewrites the category of the tasks in the tree. The
              // event is sent for each successful move, whether or not the list changed.
              emit_tasks_updated(ctx.app);
              emit_folders_updated(ctx.app);
              return done;
            });
}

}  // namespace vq
