#pragma once
// The restore itself, once a document has been read, checked and its files
// extracted: one transaction for the rows, then the asset folders, the
// settings (with their side effects) and the events.
#include <optional>
#include <vector>

#include "base/db.hpp"
#include "data/backup_document.hpp"
#include "data/backup_import.hpp"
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
// "before-import-<local time>.json" in `backups`: the day's snapshot never
// overwrites it. The newest seven are kept. An import without it would be
// past undoing, so a failure is the import's error.
Status write_safety_snapshot(App& app);

// Folders parents first; a folder whose parent is missing (or part of a
// loop) becomes a top-level folder.
std::vector<Folder> folders_parents_first(std::vector<Folder> folders);

// Writes the rows in one transaction (the caller holds the lock).
Status restore_rows(Database& db, RestoreData& data);

Result<ImportOutcome> restore_backup(App& app, RestoreData data);

}  // namespace vq
