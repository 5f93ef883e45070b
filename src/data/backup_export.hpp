#pragma once
// Backup export: the whole data set with every file it refers to, as one
// archive where the user chooses.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "base/db.hpp"
#include "data/backup_archive.hpp"
#include "data/backup_document.hpp"

namespace vq {

class App;

// The document an export writes (version 3) and the files it packs, read
// under the caller's database lock. `data_root` holds `tasks` and
// `inspiration`; `boards` is the board store's list, read before under its
// own lock (none: the document carries no boards).
struct ExportSet {
  BackupFile doc;
  PackList files;
};
Result<ExportSet> collect_export(Database& db, const std::filesystem::path& data_root, std::optional<Json> boards);

// The file part of an export, for tests and the benchmark: collects under
// the lock and writes the archive to `target`.
Status export_backup_to(App& app, const std::filesystem::path& target);

// {"ok":…,"path":…,"error":…}: an absent member is left out.
Json backup_result(bool ok, const std::optional<std::string>& path, const std::optional<std::string>& error);

}  // namespace vq
