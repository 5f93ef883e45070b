/*
 * Lets an import that was cut off be finished or dropped later, using a journal file in the data
 * folder and an id stored in the database. The journal holds what the imported rows do not:
 * settings, boards and the names of the folders for set-aside task assets. Completion compares the
 * two ids. Without a match, the journal and the staged files are deleted; with one, the files are
 * placed, asset folders settled, settings and boards applied, and the journal removed. The journal
 * must therefore be on disk before the database commit that carries its id.
 */
#include "data/import_journal.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <vector>

#include "app/data_dir.hpp"
#include "attachments/attachment_helpers.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "data/backup_boards.hpp"
#include "inspiration/board_store.hpp"
#include "settings/settings_store.hpp"

namespace vq {
namespace {

constexpr const char* kJournalFile = "import-journal.json";
constexpr const char* kAsidePrefix = "orphaned-assets-";
constexpr const char* kWidgetPlaceKeys[] = {"parked_edge", "pos_x", "pos_y"};

fs::path journal_path(const fs::path& root) { return root / kJournalFile; }

// Nothing at the path gives no journal, while an unreadable one gives an empty journal, which
// import_committed turns down.
std::optional<ImportJournal> read_journal(const fs::path& root) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(journal_path(root), ec))) return std::nullopt;
  auto text = read_file(journal_path(root));
  auto parsed = text ? parse_json(text.value()) : Result<Json>(err(text.error()));
  if (!parsed || !parsed->is_object() || !parsed->contains("id") || !parsed->at("id").is_string()) {
    log_line("[import] unreadable journal: the import is dropped");
    return ImportJournal{};  // no id: never committed
  }
  const Json& j = parsed.value();
  ImportJournal out;
  out.id = j.at("id").get<std::string>();
  if (j.contains("settings") && j.at("settings").is_object()) out.settings = j.at("settings");
  out.settings_carry_place = j.value("settings_carry_place", false);
  if (j.contains("boards") && j.at("boards").is_array()) out.boards = j.at("boards");
  if (j.contains("aside") && j.at("aside").is_string()) out.aside = j.at("aside").get<std::string>();
  if (j.contains("bring_back") && j.at("bring_back").is_string())
    out.bring_back = j.at("bring_back").get<std::string>();
  return out;
}

bool import_committed(Database& db, const std::string& id) {
  // The stored id must equal the journal's: with "b" in the table, a journal "a" counts 0 rows and
  // is not committed.
  if (id.empty()) return false;
  auto st = db.prepare("SELECT COUNT(*) FROM import_commit WHERE journal = ?1");
  if (!st) return false;  // no table: no import ever committed
  st->bind(1, id);
  auto row = st->step();
  return row && row.value() && st->integer(0) > 0;
}

// Owner folder names under tasks/assets that an attachment row names.
std::set<std::string> owned_task_folders(Database& db, const fs::path& tasks) {
  std::set<std::string> used;
  fs::path assets = tasks / "assets";
  auto st = db.prepare("SELECT local_path, source_path FROM task_attachment");
  if (!st) return used;
  while (auto row = st->step()) {
    if (!row.value()) break;
    for (int col : {0, 1}) {
      auto stored = st->opt_text(col);
      if (!stored || stored->empty()) continue;
      fs::path p = resolve_data_path(tasks, *stored);
      // Normalized first, so ".." cannot pass for a folder under assets. A path that comes out as
      // tasks/assets/t1/a.png yields "t1"; the assets folder itself names no owner and is skipped.
      if (starts_with_components(p.lexically_normal(), assets) && p.lexically_normal() != assets)
        used.insert(path_text(p.lexically_normal().lexically_relative(assets).begin()->native()));
    }
  }
  return used;
}

// The files waiting in the staging folder; a partial one (".part") is not.
Result<std::vector<fs::path>> staged_files(const fs::path& root) {
  fs::path staging = import_staging_dir(root);
  std::vector<fs::path> staged;
  std::error_code ec;
  // No staging folder means nothing to place, not an error.
  if (!fs::exists(staging, ec)) return staged;
  for (auto it = fs::recursive_directory_iterator(staging, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && !it->is_symlink(ec) && it->path().extension() != ".part")
      staged.push_back(it->path());
  if (ec) return err(os_error_text(ec));
  return staged;
}

// A failure is logged and not returned, so one folder that stays put does not stop the others.
void move_folder(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  fs::rename(from, to, ec);  // same file system
  if (ec)
    log_line(fmt::format("[import] could not move {}: {}", path_text(from), os_error_text(ec)));
  else
    (void)sync_folder(to.parent_path());
}

}  // namespace

fs::path import_staging_dir(const fs::path& root) { return root / "import-staging"; }

// The name comes from the journal and is joined to a path under backups, so it has to be one plain
// component. The bare prefix with nothing after it is refused.
bool is_aside_folder_name(std::string_view name) {
  return name.starts_with(kAsidePrefix) && name.size() > std::string_view(kAsidePrefix).size() &&
         is_plain_component(name);
}

// Unset settings, boards and bring_back are written as null, which the type tests in read_journal
// turn back into unset.
Status write_import_journal(const fs::path& root, const ImportJournal& journal) {
  Json j = Json::object();
  j["id"] = journal.id;
  j["settings"] = journal.settings ? *journal.settings : Json(nullptr);
  j["settings_carry_place"] = journal.settings_carry_place;
  j["boards"] = journal.boards ? *journal.boards : Json(nullptr);
  j["aside"] = journal.aside;
  j["bring_back"] = journal.bring_back ? Json(*journal.bring_back) : Json(nullptr);
  return write_file_atomic(journal_path(root), to_compact(j));
}

Status mark_import_committed(Database& db, std::string_view journal_id) {
  // Leaves one row, the latest id, so an earlier journal no longer matches. SQLite rolls back
  // table creation too, so inside a transaction the mark stands or falls with the imported rows.
  VQ_TRY(db.exec("CREATE TABLE IF NOT EXISTS import_commit (journal TEXT NOT NULL); DELETE FROM import_commit"));
  auto st = db.prepare("INSERT INTO import_commit (journal) VALUES (?1)");
  if (!st) return st.take_error();
  return st->bind(1, journal_id).run();
}

// A rehearsal of place_staged_files: it creates the target folders and finds refusals while no
// staged file has moved yet.
Status prepare_placement(const fs::path& root) {
  auto staged = staged_files(root);
  if (!staged) return staged.take_error();
  fs::path staging = import_staging_dir(root);
  for (const auto& from : staged.value()) {
    // The staging folder mirrors the data folder: import-staging/tasks/assets/t1/a.png goes to
    // tasks/assets/t1/a.png.
    fs::path to = root / from.lexically_relative(staging);
    auto refused = [&](const std::string& why) {
      return err(fmt::format("复制附件失败: {}: {}", path_text(to.filename()), why));
    };
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (ec) return refused(os_error_text(ec));
    if (!path_is_within(to, root)) return refused("outside the data folder");
    // A file cannot be renamed over a folder. A link to a folder is let through, since the rename
    // replaces the link itself.
    if (fs::is_directory(fs::symlink_status(to, ec))) return refused(os_error_text(EISDIR));
  }
  return {};
}

// Can be run again after a failure: files already moved have left the staging folder, so a second
// run takes up only the rest.
Status place_staged_files(const fs::path& root) {
  fs::path staging = import_staging_dir(root);
  std::error_code ec;
  auto staged = staged_files(root);
  if (!staged) return staged.take_error();
  for (const auto& from : staged.value()) {
    fs::path to = root / from.lexically_relative(staging);
    fs::create_directories(to.parent_path(), ec);
    if (ec) return err(fmt::format("{}: {}", path_text(to), os_error_text(ec)));
    // A folder inside the data folder may be a link leading elsewhere.
    if (!path_is_within(to, root)) return err(fmt::format("{}: outside the data folder", path_text(to)));
    fs::rename(from, to, ec);
    if (ec) return err(fmt::format("{}: {}", path_text(to), os_error_text(ec)));
    (void)sync_folder(to.parent_path());
  }
  // Reached only once every listed file is placed; partial ".part" files go with the folder.
  fs::remove_all(staging, ec);
  return {};
}

// Must run after the rows are imported, because they decide which folders are in use. Folders in
// use but absent are brought back first, then the unused ones are moved aside.
void settle_task_asset_folders(Database& db, const fs::path& root, const ImportJournal& journal) {
  fs::path tasks = root / "tasks", assets = tasks / "assets", backups = root / "backups";
  std::set<std::string> used = owned_task_folders(db, tasks);
  std::error_code ec;
  if (journal.bring_back && is_aside_folder_name(*journal.bring_back)) {
    fs::path from = backups / *journal.bring_back;
    for (const auto& name : used)
      if (fs::is_directory(from / name, ec) && !fs::exists(assets / name, ec)) move_folder(from / name, assets / name);
  }
  if (!is_aside_folder_name(journal.aside)) return;
  // With only "t1" in use, a folder "t2" moves to backups, into the folder named by aside, and
  // "t1" stays.
  for (const auto& entry : fs::directory_iterator(assets, ec)) {
    std::string name = path_text(entry.path().filename());
    if (!used.contains(name)) move_folder(entry.path(), backups / journal.aside / entry.path().filename());
  }
}

void close_import(const fs::path& root) {
  std::error_code ec;
  // The journal goes first: if the process stops between the two steps, the next start finds only
  // a leftover staging folder and clears it, and does not apply the import again.
  fs::remove(journal_path(root), ec);
  fs::remove_all(import_staging_dir(root), ec);
}

bool import_pending(const fs::path& root) {
  std::error_code ec;
  // A link whose target is gone counts too, by the same test as in read_journal.
  return fs::exists(fs::symlink_status(journal_path(root), ec));
}

void complete_pending_import(Database& db, const fs::path& root) {
  auto journal = read_journal(root);
  if (!journal || !import_committed(db, journal->id)) {
    close_import(root);  // nothing was committed: nothing of it stays
    return;
  }
  log_line("[import] completing an import committed before the last exit");
  {
    std::lock_guard boards(board_store_lock());
    if (auto placed = place_staged_files(root); !placed) {
      // Kept for the next start: the rows name these files.
      log_line(fmt::format("[import] staged files not placed: {}", placed.error()));
      return;
    }
  }
  // From here on failures are only logged and the journal is closed regardless; just the file
  // placing above is tried again at the next start.
  settle_task_asset_folders(db, root, *journal);
  if (journal->settings) {
    // Edited as a copy: unless the journal says the place is carried, the widget's edge and
    // position keys are taken out and not written.
    Json patch = *journal->settings;
    if (!journal->settings_carry_place)
      for (const char* key : kWidgetPlaceKeys) patch.erase(key);
    if (auto written = write_settings_patch(db, patch); !written)
      log_line(fmt::format("[import] settings: {}", written.error()));
  }
  if (journal->boards) {
    auto boards = read_backup_boards(*journal->boards);
    if (!boards)
      log_line(fmt::format("[import] boards: {}", boards.error()));
    else if (auto note = restore_boards_at(root / "inspiration", boards.value()))
      log_line(*note);
  }
  close_import(root);
}

}  // namespace vq
