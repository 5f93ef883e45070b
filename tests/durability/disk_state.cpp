/*
 * Reads a data folder straight from disk: data.db through SQLite, inspirations.json as JSON,
 * attachments by path. If the database does not open, db_ stays null, its queries come back empty
 * and integrity() gives the reason, so an empty list of faults means nothing unless opened() is
 * true. The board file is parsed once and kept, so a later look at the disk needs a new object.
 */
#include "disk_state.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace durability {

namespace fs = std::filesystem;

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // None means the file could not be opened; an empty file gives an empty string.
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

DiskState::DiskState(fs::path data_dir) : data_dir_(std::move(data_dir)) {
  // Read-write, as the program's next start opens it: the WAL is replayed.
  auto file = data_dir_ / "data.db";
  if (!fs::exists(file)) {
    open_error_ = "data.db missing";
    return;
  }
  // Even a failed open can leave a handle, which holds the message: copy that first, then close.
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    open_error_ = db_ ? sqlite3_errmsg(db_) : "cannot open data.db";
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // A lock held elsewhere is waited on for up to 5 s before a query fails.
  sqlite3_busy_timeout(db_, 5000);
}

DiskState::~DiskState() { sqlite3_close(db_); }

std::string DiskState::integrity() const {
  if (!db_) return open_error_;
  // A sound database gives the single row "ok"; of a damaged one, only the first row is returned.
  auto v = text("PRAGMA integrity_check", "");
  return v.value_or("integrity_check gave no row");
}

std::optional<std::string> DiskState::text(const char* sql, const std::string& key) const {
  if (!db_) return std::nullopt;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return std::nullopt;
  if (sqlite3_bind_parameter_count(st) > 0) sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::optional<std::string> out;
  // No row and a NULL value both come back as none. The text is copied before finalize frees it.
  if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  return out;
}

std::vector<std::string> DiskState::torn_canvases() const {
  std::vector<std::string> torn;
  if (!db_) return torn;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT id, canvas_json FROM project_canvas", -1, &st, nullptr) != SQLITE_OK) return torn;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const char* scene = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    // A NULL scene counts as torn too.
    if (!scene || !nlohmann::json::accept(scene))
      torn.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  return torn;
}

std::vector<std::string> DiskState::rows_without_file() const {
  std::vector<std::string> missing;
  if (!db_) return missing;
  for (auto [table, area] :
       {std::pair{"task_attachment", "tasks"}, std::pair{"inspiration_attachment", "inspiration"}}) {
    std::string sql = std::string("SELECT id, local_path FROM ") + table + " WHERE local_path IS NOT NULL";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
    while (sqlite3_step(st) == SQLITE_ROW) {
      fs::path stored = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      // A relative "a.png" of task_attachment is looked up as tasks/a.png under the data folder.
      fs::path file = stored.is_absolute() ? stored : data_dir_ / area / stored;
      std::error_code ec;
      // An empty file counts as missing; the error_code keeps a failed lookup from throwing.
      if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0)
        missing.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
  }
  return missing;
}

const nlohmann::json& DiskState::board() const {
  // Read once per check: the file grows with every block the suite adds.
  if (!board_) {
    auto text = read_file(data_dir_ / "inspiration" / "inspirations.json");
    board_present_ = text.has_value();
    // A missing file gives a null document and a broken one a discarded value; neither is an
    // object, so lookups find nothing, but only the second fails board_file_whole().
    board_ = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  }
  return *board_;
}

bool DiskState::board_file_whole() const {
  const auto& doc = board();
  return !board_present_ || !doc.is_discarded();
}

bool DiskState::board_holds(const std::string& iid) const {
  const auto& doc = board();
  if (!doc.is_object() || !doc.contains("inspirations")) return false;
  for (const auto& b : doc["inspirations"])
    if (b.value("iid", "") == iid) return true;
  return false;
}

std::optional<std::string> DiskState::block_text(const std::string& iid, const std::string& bid) const {
  const auto& doc = board();
  if (!doc.is_object() || !doc.contains("inspirations")) return std::nullopt;
  for (const auto& b : doc["inspirations"]) {
    if (b.value("iid", "") != iid) continue;
    // A board without blocks gives an empty array, and a block without text gives an empty string,
    // not none.
    for (const auto& block : b.value("blocks", nlohmann::json::array()))
      if (block.value("id", "") == bid) return block.value("text", "");
  }
  return std::nullopt;
}

std::optional<std::string> DiskState::attachment_bytes(const std::string& id) const {
  auto stored = text("SELECT local_path FROM task_attachment WHERE id = ?1", id);
  // None covers a missing row, a NULL path and, below, a file that cannot be opened.
  if (!stored) return std::nullopt;
  fs::path p(*stored);
  return read_file(p.is_absolute() ? p : data_dir_ / "tasks" / p);
}

}  // namespace durability
