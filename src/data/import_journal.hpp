#pragma once
// An import that holds across a kill. The files it brings wait in
// "import-staging/" (inside the data folder) until its rows are committed;
// "import-journal.json" names what follows the commit (settings, the board
// store, task asset folders moved aside or brought back), and a mark written
// in the rows' own transaction tells the next start whether to finish that
// import or to drop it: all of it lands, or none.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/db.hpp"
#include "base/json.hpp"
#include "base/result.hpp"

namespace vq {

struct ImportJournal {
  std::string id;
  std::optional<Json> settings;  // the restored record
  bool settings_carry_place = false;
  std::optional<Json> boards;  // the board list, relinked
  // Folder names under `backups`: where unowned task asset folders go, and
  // (restoring a before-import copy) where the rows' folders come back from.
  std::string aside;
  std::optional<std::string> bring_back;
};

std::filesystem::path import_staging_dir(const std::filesystem::path& root);

// True for "orphaned-assets-<stamp>": a plain name a document may give.
bool is_aside_folder_name(std::string_view name);

// Written (synced) before the rows' transaction begins.
Status write_import_journal(const std::filesystem::path& root, const ImportJournal& journal);

// Inside the rows' transaction: its commit is the import's.
Status mark_import_committed(Database& db, std::string_view journal_id);

// Before the commit: every staged file's folder in place exists (made when
// missing) inside `root` and nothing but a file stands where it goes, so
// placing it cannot fail for want of its folder.
Status prepare_placement(const std::filesystem::path& root);

// Every staged file renamed into its place under `root` (same file system;
// flushed when staged), then the staging folder removed.
Status place_staged_files(const std::filesystem::path& root);

// Task asset folders the attachment rows name come back from
// backups/<bring_back> (where absent); then the ones no row names go to
// backups/<aside>, never deleted.
void settle_task_asset_folders(Database& db, const std::filesystem::path& root, const ImportJournal& journal);

// The journal and the staging folder removed: the import is done (or dropped).
void close_import(const std::filesystem::path& root);

// A journal is there: an import was under way (or a kill ended it).
bool import_pending(const std::filesystem::path& root);

// At start, before the settings are read: a committed import's remaining
// steps are completed (its settings written as stored, without the effects a
// running program applies: the start applies them), an uncommitted one is
// dropped; leftover staged files go either way.
void complete_pending_import(Database& db, const std::filesystem::path& root);

}  // namespace vq
