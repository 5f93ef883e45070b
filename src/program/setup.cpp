#include "program/setup.hpp"

#include <system_error>

#include <fmt/format.h>

#include "app/app.hpp"
#include "app/schema.hpp"
#include "base/log.hpp"
#include "inspiration/idea_backfill.hpp"
#include "program/instance_handover.hpp"
#include "program/integrity_check.hpp"
#include "program/ticker.hpp"
#include "settings/hotkey_defaults.hpp"
#include "settings/settings_changes.hpp"
#include "settings/settings_record.hpp"
#include "settings/settings_store.hpp"
#include "shell/main_window.hpp"
#include "shell/note_windows.hpp"
#include "shell/shell_settings.hpp"
#include "shell/shell_state.hpp"
#include "shell/user_given_paths.hpp"
#include "tasks/reminder_state.hpp"

namespace vq {
namespace {

constexpr std::string_view kMainWindow = "main";

}  // namespace

Status setup_app(App& app, const std::vector<std::string>& own_args) {
  auto dir = app.data_dir().current();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);  // a failure shows up when the database opens

  auto db = open_database(dir / "data.db");
  if (!db) return db.take_error();
  // Before anything writes to it: a damaged file is left for recovery.
  VQ_TRY(refuse_damaged_database(db.value(), dir / "data.db", dir / "backups"));
  VQ_TRY(prepare_schema(db.value()));

  app.platform().add_asset_scope(dir / "inspiration" / "assets");
  app.platform().add_asset_scope(dir / "tasks" / "assets");

  migrate_hotkey_defaults(db.value());
  relativize_attachment_paths(db.value(), dir);

  AppSettings settings = load_settings(db.value());
  app.install_state(std::make_unique<AppState>(std::move(db).value()));

  // The subsystems' own state, lowest level first; then the owners of the
  // side effects of a settings change subscribe to it. Still to subscribe,
  // each with its service: the shortcuts (a validator that may refuse new
  // ones), the tray's texts, autostart and the file-manager entry.
  app.install_part<SettingsChanges>();
  app.install_part<ReminderState>();
  app.install_part<ShellState>(settings.dock);
  app.install_part<NoteState>();
  app.install_part<UserGivenPaths>();
  subscribe_shell_to_settings(app);

  backfill_ideas(app);

  // Settings and data: run_startup_update_check on the worker pool, not waited for.

  if (!app.platform().has_window(kMainWindow)) return err("window main not found");
  if (settings.win_pinned) {
    if (auto s = app.platform().set_always_on_top(kMainWindow, true); !s)
      log_line(fmt::format("[window] always on top: {}", s.error()));
  }
  attach_main_window(app);

  // Desktop shell: HotkeyMap and HotkeyConflicts as a part of the shortcut
  // owner; register_hotkeys(app, hotkey_toggle, hotkey_new, hotkey_quick,
  // hotkey_fragments, hotkey_search), result ignored.

  // Desktop shell: the tray menu and icon; a failure to make an item or the
  // icon is fatal.

  start_ticker(app);
  start_startup_snapshot(app);

  // Settings and data: turn the autostart entry on when `autostart` is on.

  // The window manager may still have moved the widget after the first layout.
  app.platform().start_timer(widget::kStartRecheck, [&app] {
    reapply_window_state(app, kMainWindow);
    return false;
  });

  reopen_notes(app);

  // Idea library: precreate_quick_capture(app).

  // Desktop shell: sync_explorer_verb(settings.shell_menu).

  if (has_idea_add(own_args)) {
    std::vector<std::string> paths = args_after_idea_add(own_args);
    // Handed over by the user: the pages may read these files.
    remember_user_given_paths(app, paths);
    // Desktop shell: deliver_external_files(app, paths).
  }
  return {};
}

}  // namespace vq
