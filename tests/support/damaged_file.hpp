#pragma once
// Damages one table of a database on disk the way a bad sector or a stray
// write does: the first bytes of the table's root page are overwritten.
#include <fstream>
#include <stdexcept>
#include <string>

#include "base/db.hpp"

namespace vq::test {

inline std::int64_t pragma_integer(Database& db, const std::string& sql) {
  auto st = db.prepare(sql);
  if (!st || !st->step().value()) throw std::runtime_error(sql);
  return st->integer(0);
}

// `db` may stay open: its changes are moved into the file first, and its
// cache is dropped afterwards so that its next read meets the damage.
inline void damage_root_page(Database& db, const std::filesystem::path& file, const std::string& table) {
  if (!db.exec("PRAGMA wal_checkpoint(TRUNCATE)")) throw std::runtime_error("checkpoint");
  auto root = pragma_integer(db, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'");
  auto page_size = pragma_integer(db, "PRAGMA page_size");
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((root - 1) * page_size);
    f.write(std::string(64, '\xff').data(), 64);
    if (!f) throw std::runtime_error("cannot write " + file.string());
  }
  if (!db.exec("PRAGMA shrink_memory")) throw std::runtime_error("shrink_memory");
}

// 300 tasks, each with an attachment row, one folder and one exception.
inline void fill_store(Database& db) {
  const char* sql = R"SQL(
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
    INSERT INTO tasks (id, title, created_at) SELECT printf('t%03d', i), 'task ' || i, '2024-01-01T00:00:00.000Z' FROM n;
    INSERT INTO task_attachment (id, task_id, kind, name, url, position, created_at)
      SELECT 'a' || id, id, 'link', 'l', 'https://example.com', 0, created_at FROM tasks;
    INSERT INTO folders (name, category, created_at) VALUES ('f', 'work', '2024-01-01T00:00:00.000Z');
    INSERT INTO task_exceptions (task_id, date, is_skipped) VALUES ('t001', '2024-01-02', 1);
  )SQL";
  if (!db.exec(sql)) throw std::runtime_error("fill_store");
}

}  // namespace vq::test
