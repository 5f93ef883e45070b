#include "inspiration/canvas_commands.hpp"

#include "app/app.hpp"
#include "attachments/attachment_helpers.hpp"
#include "inspiration/asset_folder_owners.hpp"
#include "inspiration/canvas_files.hpp"
#include "inspiration/canvas_store.hpp"
#include "inspiration/idea_store.hpp"
#include "inspiration/idea_texts.hpp"
#include "shell/shell_commands.hpp"
#include "tasks/task_texts.hpp"

namespace vq {
namespace {

constexpr std::string_view kCanvasKind = "canvas";

void register_store_commands(CommandTable& table) {
  table.add("canvas_list", CommandKind::Sync, [](CommandContext& ctx) -> Result<std::vector<CanvasSummary>> {
    return ctx.app.state().with_db([](Database& db) { return list_canvas_summaries(db); });
  });

  table.add("canvas_get", CommandKind::Sync, arg_of<arg::Text>("id"), [](CommandContext& ctx, std::string id) {
    return ctx.app.state().with_db([&](Database& db) { return get_project_canvas(db, id); });
  });

  // Creating and duplicating send no event: the page that asked reloads.
  table.add("canvas_create", CommandKind::Sync, arg_of<arg::Text>("title"), [](CommandContext& ctx, std::string title) {
    return ctx.app.state().with_db([&](Database& db) { return create_canvas(db, title); });
  });

  table.add("canvas_duplicate", CommandKind::Sync, arg_of<arg::Text>("id"), [](CommandContext& ctx, std::string id) {
    return ctx.app.state().with_db([&](Database& db) { return duplicate_canvas(db, id); });
  });

  // The event goes out under the lock, so no later change can be announced first.
  table.add("canvas_rename", CommandKind::Sync, arg_of<arg::Text>("id"), arg_of<arg::Text>("title"),
            [](CommandContext& ctx, std::string id, std::string title) {
              return ctx.app.state().with_db([&](Database& db) {
                auto renamed = rename_canvas(db, id, title);
                if (renamed) emit_store_changed(ctx.app, kCanvasKind);
                return renamed;
              });
            });

  table.add("canvas_delete", CommandKind::Sync, arg_of<arg::Text>("id"),
            [](CommandContext& ctx, std::string id) -> Status {
              auto& app = ctx.app;
              bool assets_in_use = true;
              auto deleted = app.state().with_db([&](Database& db) -> Status {
                VQ_TRY(delete_canvas_row(db, id));
                assets_in_use = canvas_assets_in_use(db, id);
                emit_store_changed(app, kCanvasKind);
                return {};
              });
              if (!deleted) return deleted;
              // Its pictures go with it, unless a duplicate's scene still shows them.
              if (!assets_in_use) {
                if (auto dir = app.data_dir().inspiration_dir())
                  remove_owned_asset_folder(app, dir.value(), id, AssetOwnerKind::Canvas);
              }
              return {};
            });
}

void register_window_commands(CommandTable& table) {
  table.add("canvas_save_json", CommandKind::Async, arg_of<arg::Text>("id"), arg_of<arg::Text>("canvasJson"),
            [](CommandContext& ctx, std::string id, std::string scene) {
              auto& app = ctx.app;
              return app.blocking().run_and_wait<CanvasSummary>(
                  [&] { return app.state().with_db([&](Database& db) { return save_canvas_scene(db, id, scene); }); },
                  texts::kSaveJobFailed);
            });

  table.add("canvas_asset_save", CommandKind::Async, arg_of<arg::Text>("canvasId"), arg_of<arg::Text>("name"),
            arg_of<arg::Text>("dataBase64"),
            [](CommandContext& ctx, std::string canvas_id, std::string name, std::string data) {
              auto& app = ctx.app;
              return app.blocking().run_and_wait<std::string>(
                  [&] { return save_canvas_asset(app, canvas_id, name, data); }, texts::kAttachmentJobFailed);
            });

  table.add("canvas_pick_files", CommandKind::Async, [](CommandContext& ctx) { return pick_user_files(ctx.app); });

  table.add("canvas_export_png", CommandKind::Async, arg_of<arg::Text>("fileName"), arg_of<arg::Text>("dataBase64"),
            [](CommandContext& ctx, std::string file_name, std::string data) {
              auto& app = ctx.app;
              return app.blocking().run_and_wait<std::optional<std::string>>(
                  [&] { return export_canvas_png(app, file_name, data); }, texts::kExportJobFailed);
            });
}

}  // namespace

void register_canvas_commands(CommandTable& table) {
  register_store_commands(table);
  register_window_commands(table);
}

}  // namespace vq
