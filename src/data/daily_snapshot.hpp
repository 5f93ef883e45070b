#pragma once
// Daily snapshots: the day's data set as a backup document (without files) in
// the data folder's `backups`, one file per local date, the seven newest
// kept. Taken at start, on each new date and before an import.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/db.hpp"
#include "base/time.hpp"
#include "data/backup_document.hpp"

namespace vq {

class App;

inline constexpr size_t kSnapshotsKept = 7;

// The local time of `t` as 14 digits, "%Y%m%d%H%M%S": names that sort by time.
std::string backup_time_stamp(SysTime t);

// "snapshot-YYYYMMDD.json" for the local date of `t`.
std::string snapshot_file_name(SysTime t);

// The document of the data set as it is now; any read that fails is the
// error. The caller holds the database lock.
Result<BackupFile> snapshot_document(Database& db, std::string exported_at);

// The entries named "snapshot-*.json", greatest name (newest day) first.
std::vector<std::filesystem::path> snapshots_newest_first(const std::filesystem::path& backups);

// The snapshot written last by the file's own time, whatever its name says
// (a clock once set ahead leaves names of a later year); none when there is none.
std::optional<std::filesystem::path> last_written_snapshot(const std::filesystem::path& backups);

// Of the files in `folder` named "<prefix>*.json", keeps the `keep` greatest
// names up to `newest` (the name just written, of the clock's now) and
// deletes the other ones up to it. A greater name is one a clock set ahead
// wrote: it is neither deleted nor counted, so the file just written and the
// ones before it are never pruned for it. Folders and other files are never
// touched; failures are ignored.
void prune_by_name(const std::filesystem::path& folder, std::string_view prefix, std::string_view newest, size_t keep);

// The same for daily snapshots, `newest` being today's name.
void prune_snapshots(const std::filesystem::path& backups, std::string_view newest, size_t keep = kSnapshotsKept);

// Writes today's snapshot and prunes. Reports nothing: a failed step ends it
// and leaves older snapshots in place (a failed read also leaves today's and
// is logged). A data set without tasks makes no new file; one without tasks,
// folders, ideas or canvases does not replace a file of the same day that
// holds any.
void write_daily_snapshot(App& app);

}  // namespace vq
