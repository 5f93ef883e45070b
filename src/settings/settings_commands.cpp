#include "settings/settings_commands.hpp"

#include <array>
#include <string_view>

#include "app/app.hpp"
#include "settings/settings_store.hpp"
#include "shell/main_window.hpp"

namespace vq {
namespace {

constexpr std::array<std::string_view, 5> kHotkeyKeys{"hotkey_toggle", "hotkey_new", "hotkey_quick",
                                                      "hotkey_fragments", "hotkey_search"};

bool holds(const Json& patch, std::string_view key) { return patch.is_object() && patch.contains(key); }

AppSettings load(App& app) {
  return app.state().with_db([](Database& db) { return load_settings(db); });
}

// The database lock is taken for each store access only, never across a
// window or shortcut call.
Result<Json> update_settings(App& app, const Json& patch) {
  bool hotkeys_changed = false;
  for (auto key : kHotkeyKeys) hotkeys_changed = hotkeys_changed || holds(patch, key);
  // To be wired in with the shortcut service: when hotkeys_changed, keep the
  // record as it was before the write (`load(app)`), to restore from below.

  // A write the database refused is the answer: the page must not show a
  // change that was never stored (a full disk, a read-only file).
  auto written = app.state().with_db([&](Database& db) { return write_settings_patch(db, patch); });
  if (!written) return written.take_error();
  const AppSettings& stored = written.value();

  if (hotkeys_changed) {
    // To be wired in with the shortcut service: register_hotkeys(app, the five
    // shortcut texts of `stored`). On its "bad" or "dup" error, or a returned
    // conflict whose combo is normalize_hotkey of a key the patch holds
    // ("hotkey_error/occupied/{combo}/"): write the five old texts back, call
    // register_hotkeys with them, emit "settings:changed" with load(app) and
    // answer the error, skipping every step below. Otherwise queue
    // retitle_idea_items(idea_menu_texts(app, is_idea_main_visible(app))) on
    // the main loop.
  }

  if (patch.is_object()) {
    if (holds(patch, "dock")) {
      app.state().with_db([](Database& db) {
        (void)write_settings_patch(db, Json{{"parked_edge", "none"}, {"pos_x", -1.0}, {"pos_y", -1.0}});
      });
      app.state().dock.set(stored.dock);
      apply_main_window_layout(app);
    }
    if (holds(patch, "locked") && stored.locked) pin_main_window_in_place(app);
    if (holds(patch, "autostart")) {
      // To be wired in with the start-at-login module: switch its entry on
      // when `stored.autostart` is true, off when false; failures ignored.
    }
    if (holds(patch, "shell_menu")) {
      // To be wired in with the desktop entry: sync_explorer_verb(stored.shell_menu).
    }
    if (holds(patch, "language")) {
      // To be wired in with the tray: queue retitle_tray_items on the main loop
      // with the seven item texts and the skin store's title, picked for
      // current_ui_language(app) (pick_ui_text, count_note_windows for the
      // notes item, idea_menu_texts for the idea items).
    }
    if (holds(patch, "decor_margins")) apply_main_window_layout(app);
  }

  AppSettings answer = load(app);
  emit_settings_changed(app, answer);
  return settings_to_json_value(answer);
}

}  // namespace

void emit_settings_changed(App& app, const AppSettings& settings) {
  app.emit("settings:changed", settings_to_json_value(settings));
}

void register_settings_commands(CommandTable& table) {
  table.add("get_settings", CommandKind::Sync, [](CommandContext& ctx) -> Result<Json> {
    return settings_to_json_value(load(ctx.app));
  });
  table.add("update_settings", CommandKind::Sync, arg_of<arg::Raw>("patch"),
            [](CommandContext& ctx, Json patch) { return update_settings(ctx.app, patch); });
  table.add("get_mode", CommandKind::Sync,
            [](CommandContext& ctx) -> Result<Json> { return Json(ctx.app.state().mode.get()); });
  table.add("set_mode", CommandKind::Sync, arg_of<arg::Text>("mode"), [](CommandContext& ctx, std::string mode) -> Result<Json> {
    apply_mode(ctx.app, std::move(mode));
    return Json(nullptr);
  });
  table.add("build_channel", CommandKind::Sync, [](CommandContext&) -> Result<Json> { return Json("default"); });
}

}  // namespace vq
