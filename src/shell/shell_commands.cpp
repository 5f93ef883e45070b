#include "shell/shell_commands.hpp"

#include "app/app.hpp"
#include "app/event_names.hpp"
#include "platform/main_thread.hpp"
#include "shell/main_window.hpp"
#include "shell/open_path.hpp"
#include "shell/shell_texts.hpp"
#include "shell/ui_language.hpp"
#include "shell/user_given_paths.hpp"

namespace vq {

void emit_command(App& app, const Json& payload) { app.emit(events::kCommand, payload); }

Result<std::vector<std::string>> pick_user_files(App& app) {
  auto picked = app.blocking().run_and_wait<std::vector<std::string>>(
      [&app] {
        return Result<std::vector<std::string>>(
            platform::run_pick_files_dialog(app.platform(), ui_text(app, "选择文件", "Choose Files")));
      },
      texts::kDialogJobFailed);
  if (picked) remember_user_given_paths(app, picked.value());
  return picked;
}

void register_shell_commands(CommandTable& table) {
  // Synchronous: the desktop launch happens on the main thread.
  table.add("open_path", CommandKind::Sync, arg_of<arg::Text>("raw"),
            [](CommandContext& ctx, std::string raw) { return open_path(ctx.app.platform(), raw); });

  table.add("inspiration_open_target", CommandKind::Sync, arg_of<arg::Text>("target"),
            [](CommandContext& ctx, std::string target) { return open_idea_target(ctx.app.platform(), target); });

  table.add("reveal_in_explorer", CommandKind::Sync, arg_of<arg::Text>("path"),
            [](CommandContext& ctx, std::string path) -> Status {
              auto existing = existing_path(path);
              if (!existing) return existing.take_error();
              return ctx.app.platform().show_in_file_manager(*existing);
            });

  table.add("path_is_dir", CommandKind::Sync, arg_of<arg::Text>("path"),
            [](CommandContext&, std::string path) -> Result<bool> { return names_directory(path); });

  table.add("open_backup_dir", CommandKind::Sync, [](CommandContext& ctx) -> Status {
    auto dir = ctx.app.data_dir().backups_dir();
    if (!dir) return dir.take_error();
    return ctx.app.platform().open_file(*dir);
  });

  // The files the user picks are theirs to hand to any page of this run.
  table.add("pick_files", CommandKind::Async, [](CommandContext& ctx) { return pick_user_files(ctx.app); });

  // The reminder toast's "open": the widget comes forward and opens the task.
  // The id is passed on unchecked; the page finds the task itself.
  table.add("open_task_detail", CommandKind::Sync, arg_of<arg::Text>("taskId"),
            [](CommandContext& ctx, std::string task_id) -> Status {
              reveal_main_window(ctx.app);
              emit_command(ctx.app, Json{{"type", "open-task"}, {"taskId", task_id}});
              return {};
            });
}

}  // namespace vq
