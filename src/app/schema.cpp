/*
 * Opens the SQLite database and brings its tables up to the layout the program uses.
 * prepare_schema creates missing tables, then adds columns an existing file lacks, then turns the
 * category 'family' into 'other'. relativize_attachment_paths reads tables that prepare_schema
 * creates, so it belongs after it.
 */
#include "app/schema.hpp"

#include <fmt/format.h>

#include <array>
#include <string>
#include <vector>

#include "base/files.hpp"
#include "base/log.hpp"

namespace vq {
namespace {

// Can be run again on a filled database: every statement skips what exists. For the same reason a
// column added to a CREATE TABLE here never reaches an existing table; it needs an ALTER in
// kColumnMigrations too. An index here must not use a column that only a migration adds, as the
// batch runs first and would fail. The CAST to BLOB makes length count bytes, not characters: in
// UTF-8 "é" counts 2 instead of 1. The last INSERT gives a size to canvases stored before the
// triggers existed.
constexpr const char* kSchemaBatch = R"SQL(
CREATE TABLE IF NOT EXISTS tasks (
  id TEXT PRIMARY KEY,
  title TEXT NOT NULL,
  due_date TEXT,
  end_date TEXT,
  due_time TEXT,
  note TEXT NOT NULL DEFAULT '',
  is_completed INTEGER NOT NULL DEFAULT 0,
  remind_enabled INTEGER NOT NULL DEFAULT 1,
  notified_at TEXT,
  snooze_until TEXT,
  repeat_type TEXT,
  repeat_weekdays TEXT,
  repeat_monthday INTEGER,
  remind_times TEXT,
  priority INTEGER NOT NULL DEFAULT 0,
  category TEXT NOT NULL DEFAULT 'other',
  created_at TEXT NOT NULL,
  completed_at TEXT
);
CREATE INDEX IF NOT EXISTS idx_tasks_due_date ON tasks(due_date);
CREATE INDEX IF NOT EXISTS idx_tasks_completed ON tasks(is_completed);
CREATE TABLE IF NOT EXISTS task_attachment (
  id TEXT PRIMARY KEY,
  task_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  name TEXT NOT NULL,
  source_path TEXT,
  local_path TEXT,
  url TEXT,
  position INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_task_attachment_task ON task_attachment(task_id, position);
CREATE TABLE IF NOT EXISTS task_exceptions (
  task_id TEXT NOT NULL,
  date TEXT NOT NULL,
  is_done INTEGER NOT NULL DEFAULT 0,
  is_skipped INTEGER NOT NULL DEFAULT 0,
  title TEXT,
  due_time TEXT,
  note TEXT,
  priority INTEGER,
  category TEXT,
  remind_enabled INTEGER,
  moved_to TEXT,
  notified_at TEXT,
  snooze_until TEXT,
  PRIMARY KEY (task_id, date)
);
CREATE INDEX IF NOT EXISTS idx_task_exceptions_moved_to ON task_exceptions(moved_to);
CREATE TABLE IF NOT EXISTS settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS folders (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  category TEXT NOT NULL DEFAULT 'work',
  parent_id INTEGER REFERENCES folders(id),
  sort_order INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS inspiration (
  id TEXT PRIMARY KEY,
  title TEXT NOT NULL DEFAULT '',
  content TEXT NOT NULL,
  tags TEXT NOT NULL DEFAULT '[]',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  source_path TEXT,
  thumb TEXT
);
CREATE INDEX IF NOT EXISTS idx_inspiration_created ON inspiration(created_at);
CREATE TABLE IF NOT EXISTS inspiration_attachment (
  id TEXT PRIMARY KEY,
  idea_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  name TEXT NOT NULL,
  source_path TEXT,
  local_path TEXT,
  url TEXT,
  position INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_inspiration_attachment_idea ON inspiration_attachment(idea_id, position);
CREATE TABLE IF NOT EXISTS project_canvas (
  id TEXT PRIMARY KEY,
  title TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  canvas_json TEXT NOT NULL DEFAULT '{}'
);
CREATE INDEX IF NOT EXISTS idx_project_canvas_created ON project_canvas(created_at);
-- The byte size of each scene, kept by the file itself (any writer): a save
-- checks the canvases' total without reading every scene.
CREATE TABLE IF NOT EXISTS project_canvas_size (
  id TEXT PRIMARY KEY,
  bytes INTEGER NOT NULL
);
CREATE TRIGGER IF NOT EXISTS project_canvas_size_insert AFTER INSERT ON project_canvas BEGIN
  INSERT OR REPLACE INTO project_canvas_size (id, bytes) VALUES (NEW.id, length(CAST(NEW.canvas_json AS BLOB)));
END;
CREATE TRIGGER IF NOT EXISTS project_canvas_size_update AFTER UPDATE OF canvas_json ON project_canvas BEGIN
  INSERT OR REPLACE INTO project_canvas_size (id, bytes) VALUES (NEW.id, length(CAST(NEW.canvas_json AS BLOB)));
END;
CREATE TRIGGER IF NOT EXISTS project_canvas_size_delete AFTER DELETE ON project_canvas BEGIN
  DELETE FROM project_canvas_size WHERE id = OLD.id;
END;
INSERT OR IGNORE INTO project_canvas_size (id, bytes)
  SELECT id, length(CAST(canvas_json AS BLOB)) FROM project_canvas
  WHERE id NOT IN (SELECT id FROM project_canvas_size);
)SQL";

// On a new database all of these but folder_id fail as duplicates, since the batch already made
// the columns. A NOT NULL column needs its default, or SQLite refuses to add it. Keep the array
// size equal to the number of entries: a larger one would leave null pointers for the loop in
// prepare_schema.
constexpr std::array<const char*, 12> kColumnMigrations{
    "ALTER TABLE tasks ADD COLUMN end_date TEXT",
    "ALTER TABLE tasks ADD COLUMN repeat_type TEXT",
    "ALTER TABLE tasks ADD COLUMN repeat_weekdays TEXT",
    "ALTER TABLE tasks ADD COLUMN repeat_monthday INTEGER",
    "ALTER TABLE tasks ADD COLUMN remind_times TEXT",
    "ALTER TABLE tasks ADD COLUMN priority INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE tasks ADD COLUMN category TEXT NOT NULL DEFAULT 'other'",
    "ALTER TABLE tasks ADD COLUMN folder_id INTEGER",
    "ALTER TABLE inspiration ADD COLUMN source_path TEXT",
    "ALTER TABLE inspiration ADD COLUMN thumb TEXT",
    "ALTER TABLE inspiration ADD COLUMN title TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE inspiration ADD COLUMN tags TEXT NOT NULL DEFAULT '[]'",
};

// Rows are collected first and updated afterwards, so the SELECT is finished before its own table
// changes.
void relativize_table(Database& db, const char* table, const std::filesystem::path& base) {
  std::vector<std::pair<std::string, std::string>> rows;
  {
    auto stmt = db.prepare(fmt::format("SELECT id, local_path FROM {} WHERE local_path IS NOT NULL", table));
    if (!stmt) return;
    for (;;) {
      auto r = stmt->step();
      if (!r || !r.value()) break;
      // SQLite may hold a blob in a TEXT column, and NULL in a TEXT primary key; such rows are
      // left alone.
      if (!stmt->is_text(0) || !stmt->is_text(1)) continue;
      rows.emplace_back(stmt->text(0), stmt->text(1));
    }
  }
  for (const auto& [id, stored] : rows) {
    std::filesystem::path p(stored);
    // Paths already relative are skipped, so a second run changes nothing, and files outside base
    // keep their absolute path. With base /d/tasks, /d/tasks/7/a.png becomes 7/a.png, while
    // /home/a.png stays.
    if (!p.is_absolute() || !starts_with_components(p, base)) continue;
    // Works on the text alone, so the file need not exist.
    auto rel = p.lexically_relative(base);
    if (rel.empty() || rel == ".") continue;
    // A table name cannot be a bound parameter, so it is formatted in; the callers pass fixed
    // names only.
    auto upd = db.prepare(fmt::format("UPDATE {} SET local_path = ?1 WHERE id = ?2", table));
    if (upd) (void)upd->bind(1, path_text(rel)).bind(2, id).run();
  }
}

}  // namespace

// SQLite keeps foreign_keys per connection and not in the file, which is why it is set at each
// open and not in prepare_schema.
Result<Database> open_database(const std::filesystem::path& file) {
  auto db = Database::open(file);
  if (!db) return db;
  (void)db->exec("PRAGMA foreign_keys = ON");
  return db;
}

// Failure to set WAL or to run the batch ends the preparation with an error, while a failed column
// migration is only logged and the rest go on. The category update comes last because
// tasks.category may exist only after the migrations.
Status prepare_schema(Database& db) {
  VQ_TRY(db.exec("PRAGMA journal_mode = WAL"));
  VQ_TRY(db.exec(kSchemaBatch));
  // Run one at a time, as a duplicate column error inside a single batch would stop the statements
  // after it.
  for (const char* sql : kColumnMigrations) {
    auto s = db.exec(sql);
    // An existing column is the normal case; anything else is worth a line.
    if (!s && s.error().find("duplicate column name") == std::string::npos)
      log_line(fmt::format("[db] 迁移失败 {}: {}", sql, s.error()));
  }
  (void)db.exec(
      "UPDATE tasks SET category = 'other' WHERE category = 'family';"
      "UPDATE task_exceptions SET category = 'other' WHERE category = 'family';");
  return {};
}

// Each table has its own base, the same sub-folders that DataDir's tasks_dir and inspiration_dir
// give. Whoever reads a path back must join it to that base, not to data_dir.
void relativize_attachment_paths(Database& db, const std::filesystem::path& data_dir) {
  relativize_table(db, "task_attachment", data_dir / "tasks");
  relativize_table(db, "inspiration_attachment", data_dir / "inspiration");
}

}  // namespace vq
