#include "settings/daily_snapshot.hpp"

#include <algorithm>
#include <mutex>
#include <vector>

#include <fmt/format.h>

#include "app/app.hpp"
#include "base/files.hpp"
#include "settings/settings_store.hpp"
#include "tasks/exception_store.hpp"
#include "tasks/folder_store.hpp"
#include "tasks/task_store.hpp"

namespace vq {
namespace {

constexpr std::string_view kPrefix = "snapshot-";
constexpr std::string_view kSuffix = ".json";

// The start-up thread and the first tick of a new day may write the same
// file; the atomic writer's temporary file must not be shared.
std::mutex& snapshot_writer() {
  static std::mutex m;
  return m;
}

bool is_snapshot_name(std::string_view name) {
  return name.size() >= kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

}  // namespace

std::string snapshot_file_name(SysTime t) {
  std::string date = local_date(t);  // YYYY-MM-DD
  date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
  return fmt::format("{}{}{}", kPrefix, date, kSuffix);
}

BackupFile snapshot_document(Database& db, std::string exported_at) {
  BackupFile doc;
  doc.version = kSnapshotVersion;
  doc.app = std::string(kBackupApp);
  doc.exported_at = std::move(exported_at);
  doc.tasks = load_tasks(db);
  doc.settings = load_settings(db);
  doc.folders = load_folders(db);
  doc.exceptions = load_exceptions(db);
  // Ideas and canvases join the document once the idea library can list
  // them; until then the members stay absent, which an import reads as
  // "leave them alone", never as "delete them".
  return doc;
}

void prune_snapshots(const std::filesystem::path& backups, size_t keep) {
  std::error_code ec;
  std::filesystem::directory_iterator it(backups, ec);
  if (ec) return;
  // Names as text decide; the entries' own paths are what gets deleted.
  std::vector<std::pair<std::string, std::filesystem::path>> found;
  for (const auto& entry : it) {
    std::string name = path_text(entry.path().filename());
    if (is_snapshot_name(name)) found.emplace_back(std::move(name), entry.path());
  }
  if (found.size() <= keep) return;
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = keep; i < found.size(); ++i) {
    const auto& path = found[i].second;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) continue;  // files only
    std::filesystem::remove(path, ec);
  }
}

void write_daily_snapshot(App& app) {
  std::lock_guard writer(snapshot_writer());
  auto backups = app.data_dir().backups_dir();
  if (!backups) return;
  BackupFile doc = app.state().with_db([](Database& db) { return snapshot_document(db, now_timestamp()); });
  auto target = backups.value() / snapshot_file_name(std::chrono::system_clock::now());
  auto text = write_backup_json(doc);
  if (!text) return;
  std::error_code ec;
  bool skip = doc.tasks.empty() && !std::filesystem::exists(std::filesystem::symlink_status(target, ec));
  if (!skip && !write_file_atomic(target, text.value())) return;
  prune_snapshots(backups.value());
}

}  // namespace vq
