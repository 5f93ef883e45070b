#include "program/setup.hpp"

#include <fmt/format.h>

#include <system_error>

#include "app/app.hpp"
#include "app/schema.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "desktop/desktop_entries.hpp"
#include "desktop/global_shortcuts.hpp"
#include "desktop/tray_menu.hpp"
#include "inspiration/idea_backfill.hpp"
#include "inspiration/idea_hand_over.hpp"
#include "inspiration/idea_merge.hpp"
#include "inspiration/idea_windows.hpp"
#include "program/data_folder_claim.hpp"
#include "program/exit_commands.hpp"
#include "program/instance_handover.hpp"
#include "program/integrity_check.hpp"
#include "program/page_load.hpp"
#include "program/ticker.hpp"
#include "settings/hotkey_defaults.hpp"
#include "settings/settings_changes.hpp"
#include "settings/settings_record.hpp"
#include "settings/settings_store.hpp"
#include "shell/external_files.hpp"
#include "shell/main_window.hpp"
#include "shell/note_windows.hpp"
#include "shell/shell_settings.hpp"
#include "shell/shell_state.hpp"
#include "shell/ui_language.hpp"
#include "shell/user_given_paths.hpp"
#include "shell/view_compositing.hpp"
#include "tasks/reminder_state.hpp"
#include "tasks/tasks_payload_cache.hpp"

namespace vq {
namespace {

constexpr std::string_view kMainWindow = "main";

// Folders the program's atomic writes replace files in.
void remove_stale_temporaries_of(App& app, const std::filesystem::path& dir) {
  std::size_t removed = 0;
  for (const auto& folder : {dir, dir / "backups", dir / "inspiration", app.data_dir().default_dir()})
    removed += remove_stale_temporaries(folder);
  if (removed > 0) log_line(fmt::format("[setup] {} temporary files left by a kill removed", removed));
}

// The same in every owner's folder of the two attachment archives (a
// canvas's pictures among them), off the start's way: a large archive has
// thousands of folders, one listing each. Nothing there waits for it, and a
// quit waits for it to end.
void remove_stale_archive_temporaries(App& app, const std::filesystem::path& dir) {
  app.state().background.spawn([dir](const StopSignal&) {
    std::size_t removed = 0;
    for (const char* area : {"tasks", "inspiration"}) {
      std::error_code ec;
      for (auto it = std::filesystem::directory_iterator(dir / area / "assets", ec);
           !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind) && !it->is_symlink(kind)) removed += remove_stale_temporaries(it->path());
      }
    }
    if (removed > 0)
      log_line(fmt::format("[setup] {} temporary files left by a kill removed from the archives", removed));
  });
}

}  // namespace

UiLanguage start_language(App& app) { return language_from_locale(app.platform().system_locale()); }

Status setup_app(App& app, const std::vector<std::string>& own_args, std::chrono::milliseconds folder_patience,
                 StartupSnapshot snapshot) {
  UiLanguage language = start_language(app);
  // Held shared while this process runs: an import or a move elsewhere waits
  // for it, and this start waits (bounded) for one under way.
  auto claimed = claim_data_folder(app, folder_patience, language);
  if (!claimed) return claimed.take_error();
  const auto dir = std::move(claimed).value();
  auto file = dir / "data.db";
  auto backups = dir / "backups";
  VQ_TRY(refuse_vanished_database(dir, language));
  auto db = open_database(file);
  if (!db) return refuse_unusable_database(nullptr, file, backups, language, db.error());
  // Before anything writes to it: a damaged or blank file is left for recovery.
  VQ_TRY(refuse_damaged_database(db.value(), file, backups, language));
  VQ_TRY(refuse_blank_database(db.value(), dir, language));
  if (auto s = prepare_schema(db.value()); !s)
    return refuse_unusable_database(&db.value(), file, backups, language, s.error());
  // An import a kill interrupted: finished when its rows were committed,
  // else dropped, before anything reads the settings or the files.
  VQ_TRY(settle_pending_import(app, db.value(), dir, language));
  remove_merge_leftovers(dir / "inspiration");
  remove_stale_temporaries_of(app, dir);

  app.platform().add_asset_scope(dir / "inspiration" / "assets");
  app.platform().add_asset_scope(dir / "tasks" / "assets");

  migrate_hotkey_defaults(db.value());
  relativize_attachment_paths(db.value(), dir);

  AppSettings settings = load_settings(db.value());
  app.install_state(std::make_unique<AppState>(std::move(db).value()));

  // The subsystems' own state, lowest level first; then the owners of the
  // side effects of a settings change subscribe to it (the desktop services
  // below, each as it starts).
  app.install_part<SettingsChanges>();
  app.install_part<ReminderState>();
  app.install_part<TasksPayloadState>();
  app.install_part<ShellState>(settings.dock);
  app.install_part<StartOrder>();
  app.install_part<NoteState>();
  app.install_part<UserGivenPaths>();
  install_ui_language(app);
  install_idea_windows(app);
  subscribe_shell_to_settings(app);
  follow_theme_with_compositing(app, settings.theme);

  backfill_ideas(app);

  if (!app.platform().has_window(kMainWindow)) return err("window main not found");
  if (settings.win_pinned) {
    if (auto s = app.platform().set_always_on_top(kMainWindow, true); !s)
      log_line(fmt::format("[window] always on top: {}", s.error()));
  }
  attach_main_window(app);

  install_global_shortcuts(app, {settings.hotkey_toggle, settings.hotkey_new, settings.hotkey_quick,
                                 settings.hotkey_fragments, settings.hotkey_search});
  // The tray's quit takes the way of `app_exit`: an open whiteboard saves first.
  install_tray(app, [&app] { exit_app(app, real_flush_wait_clock()); });

  start_ticker(app);
  start_startup_snapshot(app, snapshot);
  remove_stale_archive_temporaries(app, dir);

  // Autostart on when the setting asks for it; the file managers' entry as
  // `shell_menu` says.
  install_desktop_entries(app, settings);

  // The window manager may still have moved the widget after the first layout.
  app.platform().start_timer(widget::kStartRecheck, [&app] {
    reapply_window_state(app, kMainWindow);
    log_line("[window] start-up check done");
    return false;
  });

  reopen_notes(app);

  // The quick-capture window is made hidden in advance once the widget has
  // drawn its first rows (program/page_load.cpp): its page would share the one
  // web process with the widget's while that loads and reads its list.

  if (has_idea_add(own_args)) {
    std::error_code cwd_error;
    hand_over_idea_files(app, paths_from(std::filesystem::current_path(cwd_error), args_after_idea_add(own_args)));
  }
  return {};
}

}  // namespace vq
