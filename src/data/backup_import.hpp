#pragma once
// Backup import: a document (from an archive or a bare JSON file) replaces
// the data set. Everything a document or an archive names is checked before
// the first byte is written; the state before the import is kept as a
// snapshot of its own.
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "data/backup_archive.hpp"
#include "data/backup_document.hpp"

namespace vq {

class App;

// What a restore answers: `note` is set when the rows were restored but a
// later part (the board store) was not.
struct ImportOutcome {
  std::optional<std::string> note;
};

// Ids in the store's form (UUID text for tasks, ideas and attachments), and
// stored attachment copies only as "assets/<parent id>/<file>". Asset rows
// must name entries an archive may hold.
Status check_backup_document(const BackupFile& doc);

// Reads, checks and restores the file at `path`: an archive when its
// extension is "zip" in any case, else a JSON document.
Result<ImportOutcome> import_backup_from(App& app, const std::filesystem::path& path, const ArchiveLimits& limits = {});

}  // namespace vq
