/*
 * Collects the ids of written tasks in a temporary table filled by triggers, and hands them out.
 * watch_reminder_changes must have run on the connection before take_reminder_changes can answer;
 * until then it returns none, meaning unknown, whereas an empty list means no write was noted.
 * Both leave the table empty when they succeed, so the notes start afresh for the next pass.
 */
#include "tasks/reminder_changes.hpp"

#include <fmt/format.h>

namespace vq {
namespace {

// No constraint on the table: an outer statement's conflict clause (an
// upsert's) would override the trigger's own.
std::string reminder_watch_sql() {
  std::string sql =
      "CREATE TEMP TABLE IF NOT EXISTS reminder_scan_changes (task_id TEXT NOT NULL);"
      "CREATE INDEX IF NOT EXISTS temp.reminder_scan_changes_id ON reminder_scan_changes (task_id);";
  struct Watched {
    const char* table;
    const char* key;
  };
  const Watched tables[] = {{"tasks", "id"}, {"task_exceptions", "task_id"}};
  const char* const events[] = {"INSERT", "UPDATE", "DELETE"};
  for (const auto& t : tables) {
    for (const char* e : events) {
      std::string notes;
      // INSERT has no old row and DELETE no new one. UPDATE has both, so a row whose id changes
      // notes the two ids.
      for (const char* r : {"old", "new"}) {
        if ((r == std::string_view("old") && e == std::string_view("INSERT")) ||
            (r == std::string_view("new") && e == std::string_view("DELETE")))
          continue;
        // The check keeps one note per id however often the task is written; the index above
        // serves this lookup.
        notes += fmt::format(
            "INSERT INTO reminder_scan_changes SELECT {0}.{1} WHERE NOT EXISTS "
            "(SELECT 1 FROM reminder_scan_changes WHERE task_id = {0}.{1});",
            r, t.key);
      }
      sql += fmt::format("CREATE TEMP TRIGGER IF NOT EXISTS reminder_scan_{0}_{1} AFTER {1} ON main.{0} BEGIN {2} END;",
                         t.table, e, notes);
    }
  }
  return sql;
}

bool has_reminder_watch(Database& db) {
  // Temporary tables belong to one connection, so a newly opened one counts 0.
  auto st = db.prepare_cached("SELECT COUNT(*) FROM temp.sqlite_master WHERE name = 'reminder_scan_changes'");
  if (!st) return false;
  auto row = st->step();
  return row && row.value() && st->integer(0) > 0;
}

}  // namespace

std::optional<std::vector<std::string>> take_reminder_changes(Database& db) {
  if (!has_reminder_watch(db)) return std::nullopt;
  std::vector<std::string> ids;
  {
    auto st = db.prepare_cached("SELECT task_id FROM temp.reminder_scan_changes");
    if (!st) return std::nullopt;
    for (;;) {
      auto row = st->step();
      // A failed read gives none rather than a partial list, which would hide written tasks from
      // the caller.
      if (!row) return std::nullopt;
      if (!row.value()) break;
      ids.push_back(st->text(0));
    }
  }
  // Deleting moves the connection's change count: only when there is something to delete.
  if (!ids.empty() && !db.exec("DELETE FROM temp.reminder_scan_changes")) return std::nullopt;
  return ids;
}

Status watch_reminder_changes(Database& db) {
  if (!has_reminder_watch(db)) return db.exec(reminder_watch_sql());
  auto st = db.prepare_cached("SELECT 1 FROM temp.reminder_scan_changes LIMIT 1");
  if (!st) return st.take_error();
  auto row = st->step();
  if (!row) return row.take_error();
  if (!row.value()) return {};
  return db.exec("DELETE FROM temp.reminder_scan_changes");
}

}  // namespace vq
