#include "data/data_dir_move.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/app.hpp"
#include "base/db.hpp"
#include "base/files.hpp"
#include "base/folder_identity.hpp"
#include "base/log.hpp"
#include "base/text_trim.hpp"
#include "data/daily_snapshot.hpp"
#include "data/data_folder_alone.hpp"
#include "data/data_texts.hpp"
#include "inspiration/board_store.hpp"

namespace vq {
namespace {

constexpr const char* kNestedTargetText = texts::kNestedDataFolder;

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

std::string slashes(std::string s) {
  for (auto& c : s)
    if (c == '\\') c = '/';
  return s;
}

}  // namespace

Status rewrite_board_paths(const fs::path& new_dir, const fs::path& old_dir) {
  fs::path file = new_dir / "inspiration" / "inspirations.json";
  std::error_code ec;
  if (!fs::exists(file, ec)) return {};
  auto text = read_file(file);
  if (!text) return text.take_error();
  std::string content = text.value();
  std::string old_assets = path_text(old_dir / "inspiration" / "assets");
  std::string new_assets = path_text(new_dir / "inspiration" / "assets");
  replace_all(content, old_assets, new_assets);
  if (slashes(old_assets) != old_assets) replace_all(content, slashes(old_assets), slashes(new_assets));
  if (content == text.value()) return {};
  return write_file_atomic(file, content);  // via a temporary file beside it
}

Status rewrite_attachment_paths(const fs::path& new_dir, const fs::path& old_dir) {
  std::string old_assets = path_text(old_dir / "tasks" / "assets");
  std::string new_assets = path_text(new_dir / "tasks" / "assets");
  if (old_assets == new_assets) return {};
  auto db = Database::open(new_dir / "data.db");
  if (!db) return db.take_error();
  const std::pair<std::string, std::string> pairs[] = {{old_assets, new_assets},
                                                       {slashes(old_assets), slashes(new_assets)}};
  for (const auto& [from, to] : pairs) {
    auto stmt =
        db->prepare("UPDATE task_attachment SET local_path = replace(local_path, ?1, ?2) WHERE local_path LIKE ?3");
    if (!stmt) return stmt.take_error();
    VQ_TRY(stmt->bind(1, from).bind(2, to).bind(3, from + "%").run());
  }
  return {};
}

namespace {

constexpr auto kHoldAfterRestart = std::chrono::milliseconds(1500);

// A target that is the data folder, lies inside it or holds it, by any path
// (a link, a bind mount, ".."): a copy into itself would go on until the
// names grew too long, and one holding it would be half filled by it. Told
// by device and inode, not by the paths' text, before anything is created.
Status refuse_overlapping_target(const fs::path& target, const fs::path& current) {
  auto inside = folders_of_tree(current);
  if (!inside) return err(fmt::format("{}: {}", texts::kCopyDataFailed, inside.error()));
  auto target_id = folder_id(target);
  if (target_id && target_id == folder_id(current)) return err(texts::kSameDataFolder);
  for (const auto& id : folder_and_ancestors(target))
    if (inside->contains(id)) return err(kNestedTargetText);
  if (target_id && folder_and_ancestors(current).contains(*target_id)) return err(kNestedTargetText);
  return {};
}

Status checkpoint(Database& db) {
  auto st = db.prepare("PRAGMA wal_checkpoint(TRUNCATE);");
  if (!st) return err(fmt::format("{}: {}", texts::kWalFlushFailed, st.error()));
  auto row = st->step();
  if (!row) return err(fmt::format("{}: {}", texts::kWalFlushFailed, row.error()));
  if (row.value() && st->integer(0) != 0) return err(texts::kDatabaseBusy);
  return {};
}

// Only the newest "data.db.bak-*" stays: the stamps have a fixed width.
void keep_newest_db_backup(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (path_text(entry.path().filename()).starts_with("data.db.bak-")) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  for (size_t i = 0; i + 1 < found.size(); ++i) fs::remove(found[i], ec);
}

// The database, the backups, the board store and every asset, then the
// stored paths pointed at the copies; any failure is the move's.
Status copy_data(const fs::path& from, const fs::path& to) {
  // Every copy is on disk before config.json names the folder.
  if (auto copied = copy_file_replacing(from / "data.db", to / "data.db"); !copied)
    return err(fmt::format("{}: {}", texts::kCopyDatabaseFailed, copied.error()));
  log_line("[data-dir] db copied");
  {
    // The board store's file and assets are among the copies: no board
    // write while they are taken (its lock, inside the database's).
    std::lock_guard boards(board_store_lock());
    for (const char* sub : {"backups", "inspiration", "tasks"})
      if (auto copied = copy_folder_tree(from / sub, to / sub); !copied)
        return err(fmt::format("{}: {}", texts::kCopyDataFailed, copied.error()));
  }
  log_line("[data-dir] backups + inspiration + task assets copied");
  if (auto s = rewrite_board_paths(to, from); !s) return err(fmt::format("{}: {}", texts::kCopyDataFailed, s.error()));
  if (auto s = rewrite_attachment_paths(to, from); !s)
    return err(fmt::format("{}: {}", texts::kCopyDataFailed, s.error()));
  return {};
}

Status move_locked(App& app, Database& db, const std::optional<std::string>& path) {
  DataDir& dirs = app.data_dir();
  fs::path current = dirs.current();
  fs::path target = dirs.default_dir();
  if (path) {
    std::string trimmed = trim_text(*path);
    if (trimmed.empty()) return err(texts::kInvalidFolderPath);
    target = fs::path(trimmed);
  }
  VQ_TRY(refuse_overlapping_target(target, current));
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec) return err(fmt::format("{}: {}", texts::kCreateFolderFailed, os_error_text(ec)));
  fs::path canon_target = fs::canonical(target, ec);
  if (ec) return err(os_error_text(ec));
  fs::path canon_current = fs::canonical(current, ec);
  if (ec) return err(os_error_text(ec));

  fs::path target_db = canon_target / "data.db";
  if (path) {
    // A chosen folder must be empty: the copy would mix with, or overwrite,
    // whatever is there.
    if (fs::exists(fs::symlink_status(target_db, ec))) return err(texts::kTargetHasDatabase);
    if (!fs::is_empty(canon_target, ec) || ec) return err(texts::kTargetNotEmpty);
  }

  fs::path probe = canon_target / ".write-probe";
  if (auto s = write_file_atomic(probe, "ok"); !s)
    return err(fmt::format("{}: {}", texts::kFolderNotWritable, s.error()));
  fs::remove(probe, ec);

  if (!path && fs::exists(fs::symlink_status(target_db, ec))) {
    fs::path aside = canon_target / fmt::format("data.db.bak-{}", backup_time_stamp(std::chrono::system_clock::now()));
    fs::rename(target_db, aside, ec);
    if (ec) return err(os_error_text(ec));
    keep_newest_db_backup(canon_target);
  }
  log_line(fmt::format("[data-dir] migrate start: {} -> {}", path_text(canon_current), path_text(canon_target)));
  VQ_TRY(checkpoint(db));
  if (auto copied = copy_data(canon_current, canon_target); !copied) {
    // The old folder stays in use; a chosen folder is left empty, as it was
    // found, so the move can be tried again.
    log_line(fmt::format("[data-dir] copy failed: {}", copied.error()));
    fs::remove(target_db, ec);
    if (path) {
      for (const auto& entry : fs::directory_iterator(canon_target, ec)) fs::remove_all(entry.path(), ec);
    }
    return copied;
  }

  // Recorded canonical: a relative text would name another folder from the
  // next start's working folder.
  std::optional<fs::path> previous = dirs.custom_dir();
  std::optional<fs::path> recorded;
  if (path) recorded = canon_target;
  VQ_TRY(dirs.write_config(recorded));
  log_line("[data-dir] config written, restart imminent");
  if (auto restarted = app.platform().restart(); !restarted) {
    (void)dirs.write_config(previous);
    log_line(fmt::format("[data-dir] restart failed: {}", restarted.error()));
    return err(fmt::format("{}: {}", texts::kRestartFailed, restarted.error()));
  }
  // The database lock stays held while this process winds down: nothing may
  // write to the old folder's data after its copy was taken.
  std::this_thread::sleep_for(kHoldAfterRestart);
  return {};
}

}  // namespace

Status migrate_data_dir(App& app, const std::optional<std::string>& path) {
  // No other process may write to the folder while it is copied, nor start
  // and complete an import there (before the database lock: an import takes
  // them in this order too).
  auto sole = data_folder_alone(app);
  if (!sole) return sole.take_error();
  return app.state().with_db([&](Database& db) { return move_locked(app, db, path); });
}

}  // namespace vq
