#include "shell/shell_commands.hpp"

#include "app/app.hpp"
#include "app/event_names.hpp"
#include "shell/main_window.hpp"
#include "shell/open_path.hpp"
#include "shell/user_given_paths.hpp"
#include "tasks/attachment_jobs.hpp"

namespace vq {

void emit_command(App& app, const Json& payload) { app.emit(events::kCommand, payload); }

void register_shell_commands(CommandTable& table) {
  // Synchronous: the desktop launch happens on the main thread.
  table.add("open_path", CommandKind::Sync, arg_of<arg::Text>("raw"),
            [](CommandContext& ctx, std::string raw) { return open_path(ctx.app.platform(), raw); });

  // The files the user picks are theirs to hand to any page of this run.
  table.add("pick_files", CommandKind::Async, [](CommandContext& ctx) {
    auto& app = ctx.app;
    auto picked = app.blocking().run_and_wait<std::vector<std::string>>(
        [&app] { return Result<std::vector<std::string>>(run_pick_files_dialog(app.platform())); },
        "对话框线程失败: ");
    if (picked) remember_user_given_paths(app, picked.value());
    return picked;
  });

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
