#pragma once
// The restore itself, once a document has been read, checked and its files
// extracted: one transaction for the rows, then the asset folders, the
// settings (with their side effects) and the events.
#include <filesystem>
#include <optional>
#include <vector>

#include "base/db.hpp"
#include "data/backup_document.hpp"
#include "data/backup_import.hpp"
#include "data/import_journal.hpp"
#include "inspiration/board_records.hpp"
#include "inspiration/canvas_records.hpp"
#include "inspiration/idea_records.hpp"

namespace vq {

class App;

// What a document carries beyond tasks and folders, read into records; an
// absent kind (none) leaves the stored one alone.
struct RestoreData {
  BackupFile doc;
  bool ideas_given = false;  // the document carries `ideas` (even empty)
  std::vector<Idea> ideas;
  std::optional<std::vector<ProjectCanvas>> canvases;
  std::optional<std::vector<Inspiration>> boards;
};

// The state before an import, board store included, as
// "before-import-<local time>.json" in `backups` (answered): the day's
// snapshot never overwrites it. It names `aside`, the folder under `backups`
// where the import moves the task asset folders it leaves without rows, so
// that restoring it brings those back. An import without it would be past
// undoing, so a failure is the import's error. Written once the document and
// the archive have passed their checks; the import that commits keeps the
// newest seven, one refused after it was written removes it
// (drop_safety_snapshot): nothing changed that it could undo.
Result<std::filesystem::path> write_safety_snapshot(App& app, std::string_view aside);
void drop_safety_snapshot(const std::filesystem::path& written);

// Folders parents first; a folder whose parent is missing (or part of a
// loop) becomes a top-level folder.
std::vector<Folder> folders_parents_first(std::vector<Folder> folders);

// True when the restored record names the widget's place (else it stays
// where it stood).
bool settings_carry_place(const AppSettings& s);

// Writes the rows in one transaction with the journal's commit mark (the
// caller holds the lock).
Status restore_rows(Database& db, RestoreData& data, std::string_view journal_id);

// The rows, then (committed) the before-import copies pruned, the staged
// files into place, the task asset folders settled, the settings, the board
// store, the journal closed. A failure before the commit drops the staged
// files and the copy `before_import`.
Result<ImportOutcome> restore_backup(App& app, RestoreData data, const ImportJournal& journal,
                                     const std::filesystem::path& before_import);

}  // namespace vq
