#pragma once
// What a killed program left on disk, read without the program's own code:
// SQLite directly, the board store's file as JSON, attachment files by path.
#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace durability {

class DiskState {
 public:
  explicit DiskState(std::filesystem::path data_dir);
  ~DiskState();
  DiskState(const DiskState&) = delete;
  DiskState& operator=(const DiskState&) = delete;

  bool opened() const { return db_ != nullptr; }
  // "ok", or what PRAGMA integrity_check (or opening) reported.
  std::string integrity() const;
  // The first column of the first row of `sql` with `?1` bound to `key`.
  std::optional<std::string> text(const char* sql, const std::string& key) const;
  // Canvas scenes that are not JSON.
  std::vector<std::string> torn_canvases() const;
  // Attachment rows (tasks and ideas) whose archived file is missing.
  std::vector<std::string> rows_without_file() const;
  // True when inspirations.json is absent or a JSON document.
  bool board_file_whole() const;
  // Whether inspirations.json holds board `iid`.
  bool board_holds(const std::string& iid) const;
  // The text of block `bid` of board `iid` in inspirations.json.
  std::optional<std::string> block_text(const std::string& iid, const std::string& bid) const;
  // The bytes of an attachment's file (tasks: its row's local_path).
  std::optional<std::string> attachment_bytes(const std::string& id) const;

 private:
  std::filesystem::path data_dir_;
  sqlite3* db_ = nullptr;
  std::string open_error_;
  const nlohmann::json& board() const;
  mutable std::optional<nlohmann::json> board_;
  mutable bool board_present_ = false;
};

std::optional<std::string> read_file(const std::filesystem::path& path);

}  // namespace durability
