#include "data/backup_restore.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "app/app.hpp"
#include "app/event_names.hpp"
#include "attachments/attachment_helpers.hpp"
#include "attachments/attachment_rows.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "base/record_sql.hpp"
#include "base/time.hpp"
#include "data/backup_boards.hpp"
#include "data/daily_snapshot.hpp"
#include "data/data_texts.hpp"
#include "data/import_journal.hpp"
#include "inspiration/board_store.hpp"
#include "inspiration/canvas_store.hpp"
#include "platform/main_thread.hpp"
#include "settings/settings_commands.hpp"
#include "settings/settings_store.hpp"
#include "shell/main_window.hpp"
#include "tasks/exception_store.hpp"
#include "tasks/task_columns.hpp"
#include "tasks/task_events.hpp"
#include "tasks/task_validate.hpp"

namespace vq {
namespace {

constexpr std::string_view kSafetyPrefix = "before-import-";
constexpr size_t kSafetyKept = 7;

Status run_restore(Database& db, RestoreData& data) {
  BackupFile& doc = data.doc;
  VQ_TRY(db.exec("DELETE FROM tasks; DELETE FROM task_exceptions; DELETE FROM task_attachment; DELETE FROM folders"));
  for (const auto& folder : folders_parents_first(doc.folders)) VQ_TRY(write_row(db, folder, record_sql::Use::Upsert));

  std::set<std::string> task_ids;
  for (auto& t : doc.tasks) {
    normalize_task(t);
    t.due_date = validate_optional_date(t.due_date);
    t.end_date = validate_optional_date(t.end_date);
    if (t.due_time) t.due_time = validate_time(*t.due_time);
    VQ_TRY(write_row(db, t, record_sql::Use::Insert));
    for (auto& a : t.attachments) {
      a.task_id = t.id;
      VQ_TRY(insert_attachment_row(db, a));
    }
    task_ids.insert(t.id);
  }
  VQ_TRY(
      db.exec("UPDATE tasks SET folder_id = NULL WHERE folder_id IS NOT NULL "
              "AND folder_id NOT IN (SELECT id FROM folders)"));
  if (doc.exceptions)
    for (const auto& e : *doc.exceptions)
      if (task_ids.contains(e.task_id)) VQ_TRY(upsert_exception(db, e));

  if (data.ideas_given) {
    VQ_TRY(db.exec("DELETE FROM inspiration_attachment; DELETE FROM inspiration"));
    for (auto& idea : data.ideas) {
      VQ_TRY(write_row(db, idea, record_sql::Use::Insert));
      for (auto& a : idea.attachments) {
        a.idea_id = idea.id;  // under its parent, whatever the row says
        VQ_TRY(insert_attachment_row(db, a));
      }
    }
  }
  if (data.canvases) VQ_TRY(replace_all_canvases(db, *data.canvases));
  return {};
}

}  // namespace

std::vector<Folder> folders_parents_first(std::vector<Folder> folders) {
  std::map<std::int64_t, size_t> by_id;
  for (size_t i = 0; i < folders.size(); ++i) by_id.emplace(folders[i].id, i);
  std::vector<int> state(folders.size(), 0);  // 0 new, 1 on the path, 2 placed
  std::vector<Folder> out;
  out.reserve(folders.size());
  auto place = [&](auto& self, size_t i) -> void {
    state[i] = 1;
    Folder& f = folders[i];
    if (f.parent_id) {
      auto parent = by_id.find(*f.parent_id);
      if (parent == by_id.end() || state[parent->second] == 1)
        f.parent_id.reset();
      else if (state[parent->second] == 0)
        self(self, parent->second);
    }
    state[i] = 2;
    out.push_back(f);
  };
  for (size_t i = 0; i < folders.size(); ++i)
    if (state[i] == 0) place(place, i);
  return out;
}

Result<fs::path> write_safety_snapshot(App& app, std::string_view aside) {
  auto failed = [](const std::string& why) { return err(fmt::format("{}: {}", texts::kSafetySnapshotFailed, why)); };
  auto backups = app.data_dir().backups_dir();
  if (!backups) return failed(backups.error());
  auto doc = app.state().with_db([](Database& db) { return snapshot_document(db, now_timestamp()); });
  if (!doc) return failed(doc.error());
  doc->orphaned_assets = std::string(aside);
  // The import may replace the board store too: keep it, unlike a daily
  // snapshot (read under its own lock, the database's released). A store
  // that cannot be read is left out: the import's own load sets it aside.
  if (auto boards = read_boards_for_backup(app))
    doc->inspirations = std::move(boards).value();
  else
    log_line(fmt::format("[import] safety snapshot without boards: {}", boards.error()));
  auto text = write_backup_json(doc.value());
  if (!text) return failed(text.error());
  // Never over the copy of an import in the same second (a script's): that
  // one is the only way back past it. "_<n>" sorts after the plain name.
  std::string stamp = fmt::format("{}{}", kSafetyPrefix, backup_time_stamp(std::chrono::system_clock::now()));
  fs::path written = backups.value() / (stamp + ".json");
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(written, ec)); ++n)
    written = backups.value() / fmt::format("{}_{}.json", stamp, n);
  if (auto s = write_file_atomic(written, text.value()); !s) return failed(s.error());
  return written;
}

void drop_safety_snapshot(const fs::path& written) {
  std::error_code ec;
  fs::remove(written, ec);
}

bool settings_carry_place(const AppSettings& s) { return s.parked_edge != "none" || (s.pos_x >= 0 && s.pos_y >= 0); }

Status restore_rows(Database& db, RestoreData& data, std::string_view journal_id) {
  VQ_TRY(db.exec("BEGIN"));
  Status s = run_restore(db, data);
  if (s) s = mark_import_committed(db, journal_id);
  if (s) s = db.exec("COMMIT");
  if (!s) (void)db.exec("ROLLBACK");
  return s;
}

namespace {

constexpr const char* kPlaceKeys[] = {"parked_edge", "pos_x", "pos_y"};

// Through the settings command's own path, so shortcuts, autostart and the
// tray's language follow the restored record; but only the keys that change
// are named, since a named key runs its effect even at the same value (a
// "dock" sends the widget back to its default place). The widget's place is
// the archive's when it carries one, else where it stood. Main thread.
void restore_settings(App& app, const AppSettings& restored) {
  Json wanted = settings_to_json_value(restored);
  Json stored = settings_to_json_value(app.state().with_db([](Database& db) { return load_settings(db); }));
  bool carries_place = settings_carry_place(restored);
  Json place = Json::object();
  for (const char* key : kPlaceKeys) place[key] = carries_place ? wanted.at(key) : stored.at(key);
  Json patch = Json::object();
  for (const auto& [key, value] : wanted.items())
    if (!place.contains(key) && (!stored.contains(key) || stored.at(key) != value)) patch[key] = value;
  auto applied = update_settings(app, patch);
  if (!applied) log_line(fmt::format("[import] settings: {}", applied.error()));
  AppSettings now = app.state().with_db([](Database& db) { return load_settings(db); });
  Json now_json = settings_to_json_value(now);
  bool moved = false;
  for (const char* key : kPlaceKeys) moved = moved || now_json.at(key) != place.at(key);
  if (!moved) return;
  auto placed = app.state().with_db([&](Database& db) { return write_settings_patch(db, place); });
  if (!placed) {
    log_line(fmt::format("[import] widget place: {}", placed.error()));
    return;
  }
  apply_main_window_layout(app);
  emit_settings_changed(app, placed.value());
}

}  // namespace

Result<ImportOutcome> restore_backup(App& app, RestoreData data, const ImportJournal& journal,
                                     const fs::path& before_import) {
  fs::path root = app.data_dir().current();
  if (auto restored = app.state().with_db([&](Database& db) { return restore_rows(db, data, journal.id); });
      !restored) {
    close_import(root);  // nothing was committed: the staged files go
    drop_safety_snapshot(before_import);
    return err(fmt::format("{}: {}", texts::kImportRefused, restored.error()));
  }
  // Only now an older copy may make room for it.
  prune_by_name(before_import.parent_path(), kSafetyPrefix, path_text(before_import.filename()), kSafetyKept);
  // Committed: from here on, what a kill interrupts the next start completes.
  {
    std::lock_guard boards(board_store_lock());
    if (auto placed = place_staged_files(root); !placed) {
      log_line(fmt::format("[import] staged files not placed, left for the next start: {}", placed.error()));
      return err(fmt::format("{}: {}", texts::kImportUnfinished, placed.error()));
    }
  }
  app.state().with_db([&](Database& db) { settle_task_asset_folders(db, root, journal); });
  ImportOutcome outcome;
  if (data.doc.settings)
    platform::run_on_main_and_wait(app.platform(), [&] { restore_settings(app, *data.doc.settings); });
  // The board store last, under its own lock, the database's released.
  if (data.boards) outcome.note = restore_boards(app, *data.boards);
  close_import(root);
  emit_tasks_updated(app);
  emit_folders_updated(app);
  app.emit(events::kInspirationStoreChanged, Json::object());
  if (!data.doc.settings)
    emit_settings_changed(app, app.state().with_db([](Database& db) { return load_settings(db); }));
  return outcome;
}

}  // namespace vq
