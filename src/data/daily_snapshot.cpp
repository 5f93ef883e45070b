#include "data/daily_snapshot.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <vector>

#include "app/app.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "base/record_json.hpp"
#include "data/data_texts.hpp"
#include "inspiration/canvas_store.hpp"
#include "inspiration/idea_store.hpp"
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

// Every read must succeed: a document with a list missing would replace a
// good snapshot.
template <class T, class Out>
Status read_into(Result<T> read, Out& out) {
  if (!read) return read.take_error();
  out = std::move(read).value();
  return {};
}

// The idea and canvas listings leave out what they cannot read; a list
// shorter than its table would make an import of this document delete rows.
Status check_complete(Database& db, std::string_view table, std::size_t listed) {
  auto rows = db.count_rows(table);
  if (!rows) return rows.take_error();
  if (rows.value() != listed) return err(fmt::format(texts::kTableReadIncomplete, table));
  return {};
}

Status read_ideas(Database& db, BackupFile& doc) {
  auto ideas = list_ideas(db, std::nullopt);
  VQ_TRY(check_complete(db, "inspiration", ideas.size()));
  doc.ideas = json_value(std::move(ideas));
  return {};
}

Status read_canvases(Database& db, BackupFile& doc) {
  auto canvases = list_project_canvases(db);
  VQ_TRY(check_complete(db, "project_canvas", canvases.size()));
  doc.canvases = json_value(std::move(canvases));
  return {};
}

// The document but its tasks, canvases and exceptions, the lists that grow large.
Result<BackupFile> read_short_lists(Database& db, std::string exported_at) {
  BackupFile doc;
  doc.version = kSnapshotVersion;
  doc.app = std::string(kBackupApp);
  doc.exported_at = std::move(exported_at);
  VQ_TRY(read_into(load_settings_complete(db), doc.settings));
  VQ_TRY(read_into(load_folders(db), doc.folders));
  VQ_TRY(read_ideas(db, doc));
  return doc;
}

// The long lists a record at a time, as the file is written: a day's
// snapshot of a large store holds one task, exception or scene in memory,
// never every record and their text.
StreamedLists read_as_written(Database& db) {
  StreamedLists lists;
  lists.tasks = record_source<Task>([&db](const auto& each) { return for_each_task_read_alone(db, each); });
  lists.exceptions = record_source<TaskException>([&db](const auto& each) { return for_each_exception(db, each); });
  lists.canvases = [&db](const PieceSink& each) -> Status {
    auto summaries = list_canvas_summaries_oldest_first(db);
    VQ_TRY(check_complete(db, "project_canvas", summaries.size()));
    for (const auto& summary : summaries) {
      auto canvas = get_project_canvas(db, summary.id);
      if (!canvas) return err(fmt::format("{}: {}", fmt::format(texts::kCanvasReadFailed, summary.id), canvas.error()));
      VQ_TRY(each(to_compact(json_value(std::move(canvas).value()))));
    }
    return {};
  };
  return lists;
}

bool empty_list(const std::optional<Json>& list) { return !list || list->empty(); }

// No task, folder, idea or canvas: nothing a snapshot is kept for.
bool holds_nothing(const BackupFile& doc) {
  return doc.tasks.empty() && doc.folders.empty() && empty_list(doc.ideas) && empty_list(doc.canvases);
}

// Read only when an empty data set would replace it.
bool snapshot_holds_data(const fs::path& file) {
  auto text = read_file(file);
  if (!text) return false;
  auto doc = read_backup_file(text.value());
  return doc && !holds_nothing(doc.value());
}

}  // namespace

std::string backup_time_stamp(SysTime t) {
  std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&secs, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

std::string snapshot_file_name(SysTime t) {
  std::string date = local_date(t);  // YYYY-MM-DD
  date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
  return fmt::format("{}{}{}", kPrefix, date, kSuffix);
}

Result<BackupFile> snapshot_document(Database& db, std::string exported_at) {
  auto doc = read_short_lists(db, std::move(exported_at));
  if (!doc) return doc;
  VQ_TRY(read_into(load_tasks(db), doc->tasks));
  VQ_TRY(read_into(load_exceptions(db), doc->exceptions));
  VQ_TRY(read_canvases(db, doc.value()));
  return doc;
}

std::vector<fs::path> snapshots_newest_first(const fs::path& backups) {
  std::error_code ec;
  std::filesystem::directory_iterator it(backups, ec);
  if (ec) return {};
  // Names as text decide; the entries' own paths are what is returned.
  std::vector<std::pair<std::string, fs::path>> found;
  for (const auto& entry : it) {
    std::string name = path_text(entry.path().filename());
    if (is_snapshot_name(name)) found.emplace_back(std::move(name), entry.path());
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<fs::path> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

std::optional<fs::path> last_written_snapshot(const fs::path& backups) {
  std::optional<fs::path> newest;
  fs::file_time_type newest_time{};
  std::error_code ec;
  for (const auto& path : snapshots_newest_first(backups)) {
    auto written = fs::last_write_time(path, ec);
    if (ec) continue;
    if (!newest || written > newest_time) {
      newest = path;
      newest_time = written;
    }
  }
  return newest;
}

void prune_by_name(const fs::path& folder, std::string_view prefix, std::string_view newest, size_t keep) {
  std::vector<std::pair<std::string, fs::path>> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = path_text(entry.path().filename());
    if (name.starts_with(prefix) && name.ends_with(kSuffix) && name <= newest) found.emplace_back(name, entry.path());
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = keep; i < found.size(); ++i) {
    const auto& path = found[i].second;
    if (fs::is_directory(fs::symlink_status(path, ec))) continue;  // files only
    fs::remove(path, ec);
  }
}

void prune_snapshots(const fs::path& backups, std::string_view newest, size_t keep) {
  prune_by_name(backups, kPrefix, newest, keep);
}

void write_daily_snapshot(App& app) {
  std::lock_guard writer(snapshot_writer());
  auto backups = app.data_dir().backups_dir();
  if (!backups) return;
  auto target = backups.value() / snapshot_file_name(std::chrono::system_clock::now());
  std::string today = path_text(target.filename());
  std::string exported_at = now_timestamp();
  bool skipped = false, write_failed = false, read_failed = false;
  // Read and written under the lock, a record at a time; the file is synced
  // once the lock is let go.
  auto written = write_file_atomic_pieces(target, [&](const PieceSink& put) -> Status {
    PieceSink to_file = [&](std::string_view piece) {
      auto s = put(piece);
      write_failed = !s;
      return s;
    };
    auto read = app.state().with_db([&](Database& db) -> Status {
      auto doc = read_short_lists(db, exported_at);
      auto tasks = doc ? db.count_rows("tasks") : Result<std::size_t>(doc.take_error());
      auto canvases = tasks ? db.count_rows("project_canvas") : tasks;
      if (!canvases) return canvases.take_error();
      // The lists read a record at a time are counted: the short lists say the rest.
      bool nothing = tasks.value() == 0 && canvases.value() == 0 && holds_nothing(doc.value());
      std::error_code ec;
      bool exists = std::filesystem::exists(std::filesystem::symlink_status(target, ec));
      // A database that vanished or was emptied reads as an empty data set: it
      // never replaces what the day's snapshot already holds.
      skipped = exists ? nothing && snapshot_holds_data(target) : tasks.value() == 0;
      if (skipped) return err("nothing to keep");
      return write_backup_document(doc.value(), read_as_written(db), to_file);
    });
    read_failed = !read && !skipped && !write_failed;
    return read;
  });
  if (read_failed) {
    // Today's file and the older ones are what is left of the data: neither
    // overwritten by what could be read nor pruned.
    log_line(fmt::format("[snapshot] not written, the data cannot be read: {}", written.error()));
    return;
  }
  if (!written && !skipped) {
    log_line(fmt::format("[snapshot] not written: {}", written.error()));
    return;
  }
  prune_snapshots(backups.value(), today);
}

}  // namespace vq
