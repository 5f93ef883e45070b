/*
 * Registers asynchronous commands that report, pick and change the data folder. Picking only
 * answers a path and moves nothing; changing takes a path, or none for the default folder, and
 * runs migrate_data_dir as a blocking job. Only reporting runs without such a job.
 */
#include "data/data_dir_commands.hpp"

#include "app/app.hpp"
#include "base/files.hpp"
#include "data/data_dir_move.hpp"
#include "data/data_texts.hpp"
#include "platform/main_thread.hpp"
#include "shell/ui_language.hpp"

namespace vq {

void register_data_dir_commands(CommandTable& table) {
  // No lock and nothing created: only where the folders are.
  table.add("get_data_info", CommandKind::Async, [](CommandContext& ctx) -> Result<Json> {
    DataDir& dirs = ctx.app.data_dir();
    Json info = Json::object();
    info["current"] = dirs.current().string();
    info["default"] = dirs.default_dir().string();
    // Tells whether a custom folder is set, not whether the two paths above differ.
    info["isCustom"] = dirs.custom_dir().has_value();
    return info;
  });

  table.add("pick_data_dir", CommandKind::Async, [](CommandContext& ctx) -> Result<Json> {
    App& app = ctx.app;
    return app.blocking().run_and_wait<Json>(
        [&app]() -> Result<Json> {
          platform::FileDialog dialog;
          dialog.kind = platform::FileDialog::Kind::OpenFolder;
          dialog.title = ui_text(app, "选择数据文件夹", "Choose Data Folder");
          auto chosen = platform::choose_and_wait(app.platform(), std::move(dialog));
          // No result and an empty list both answer null, so a page sees a cancelled choice and
          // not an error.
          if (!chosen || chosen->empty()) return Json(nullptr);
          return Json(path_text(chosen->front()));
        },
        "");
  });

  // Success answers null as the program goes down, so a page never waits on
  // a call that cannot end.
  table.add("change_data_dir", CommandKind::Async, arg_of<arg::OptText>("path"),
            [](CommandContext& ctx, std::optional<std::string> path) -> Status {
              App& app = ctx.app;
              auto moved = app.blocking().run_and_wait<bool>(
                  [&]() -> Result<bool> {
                    // A path of blanks alone is not taken as "none": the move trims it and refuses
                    // it with kInvalidFolderPath.
                    VQ_TRY(migrate_data_dir(app, path));
                    return true;
                  },
                  texts::kMoveJobFailed);
              if (!moved) return moved.take_error();
              return {};
            });
}

}  // namespace vq
