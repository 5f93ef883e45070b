/*
 * Checks that preparing a database gives the current layout, whether the file is new or holds
 * older tables, and that stored rows are converted without loss. Tests open a real file in a
 * temporary folder, seed it with SQL, run the preparation or a single migration, and read the
 * outcome back as text. Migrations are repeated where a second start must change nothing.
 */
#include "app/schema.hpp"

#include <gtest/gtest.h>

#include <set>

#include "settings/hotkey_defaults.hpp"
#include "settings/settings_store.hpp"
#include "support/temp_dir.hpp"

using namespace vq;

namespace {

// Names come in table order, which is what lets a test look at the last column. The table name is
// spliced into the SQL, so pass only plain literals.
std::vector<std::string> column_names(Database& db, const std::string& table) {
  auto st = db.prepare("SELECT name FROM pragma_table_info('" + table + "')").value();
  std::vector<std::string> out;
  while (st.step().value()) out.push_back(st.text(0));
  return out;
}

std::set<std::string> objects(Database& db, const std::string& type) {
  // Names starting with sqlite_ belong to SQLite itself, such as the automatic indexes behind text
  // primary keys, and would upset the exact comparisons.
  auto st = db.prepare("SELECT name FROM sqlite_master WHERE type = ?1 AND name NOT LIKE 'sqlite_%'").value();
  st.bind(1, type);
  std::set<std::string> out;
  while (st.step().value()) out.insert(st.text(0));
  return out;
}

std::string scalar(Database& db, const std::string& sql) {
  auto st = db.prepare(sql).value();
  return st.step().value() ? st.text(0) : std::string("<none>");
}

// Every open() in one test reaches the same file, so data outlives a connection and a reopen acts
// like a restart.
class Schema : public ::testing::Test {
 protected:
  Database open() { return open_database(dir.path() / "data.db").value(); }
  test::TempDir dir;
};

}  // namespace

TEST_F(Schema, NewFileGetsFullLayout) {
  auto db = open();
  ASSERT_TRUE(prepare_schema(db).ok());
  // Sets are compared whole: an unexpected extra table fails just as a missing one does.
  EXPECT_EQ(objects(db, "table"),
            (std::set<std::string>{"tasks", "task_attachment", "task_exceptions", "settings", "folders", "inspiration",
                                   "inspiration_attachment", "project_canvas", "project_canvas_size"}));
  EXPECT_EQ(objects(db, "index"),
            (std::set<std::string>{"idx_tasks_due_date", "idx_tasks_completed", "idx_task_attachment_task",
                                   "idx_task_exceptions_moved_to", "idx_inspiration_created",
                                   "idx_inspiration_attachment_idea", "idx_project_canvas_created"}));
  auto cols = column_names(db, "tasks");
  EXPECT_EQ(cols.size(), 19u);
  EXPECT_EQ(cols.back(), "folder_id");
  EXPECT_EQ(scalar(db, "PRAGMA journal_mode"), "wal");
  // SQLite keeps this setting per connection, not in the file, so it has to be switched on for
  // each one opened.
  EXPECT_EQ(scalar(db, "PRAGMA foreign_keys"), "1");
}

TEST_F(Schema, OlderLayoutIsBroughtUpToDateKeepingRows) {
  {
    // The inner scope closes this connection before the file is opened again. The old tasks table
    // has 11 columns, so 8 must be added to reach 19.
    auto db = open();
    ASSERT_TRUE(db.exec("CREATE TABLE tasks (id TEXT PRIMARY KEY, title TEXT NOT NULL, due_date TEXT, due_time TEXT,"
                        " note TEXT NOT NULL DEFAULT '', is_completed INTEGER NOT NULL DEFAULT 0,"
                        " remind_enabled INTEGER NOT NULL DEFAULT 1, notified_at TEXT, snooze_until TEXT,"
                        " created_at TEXT NOT NULL, completed_at TEXT);"
                        "INSERT INTO tasks (id, title, created_at) VALUES ('t1', 'old task', '2020-01-01T00:00:00Z');"
                        "CREATE TABLE inspiration (id TEXT PRIMARY KEY, content TEXT NOT NULL,"
                        " created_at TEXT NOT NULL, updated_at TEXT NOT NULL);"
                        "INSERT INTO inspiration VALUES ('i1', 'idea', 'x', 'x');")
                    .ok());
  }
  // The first run upgrades the file; the second meets an already current layout and must neither
  // fail nor alter the row.
  for (int run = 0; run < 2; ++run) {
    auto db = open();
    ASSERT_TRUE(prepare_schema(db).ok());
    EXPECT_EQ(column_names(db, "tasks").size(), 19u);
    // Joining with NULL gives NULL in SQL, so ifnull keeps a missing folder from wiping out the
    // whole text.
    EXPECT_EQ(scalar(db,
                     "SELECT title || '|' || priority || '|' || category || '|' || ifnull(folder_id, 'null') "
                     "FROM tasks"),
              "old task|0|other|null");
    // Reads as content "idea", an empty title and an empty tag list, the last two being defaults
    // for the added columns.
    EXPECT_EQ(scalar(db, "SELECT content || '|' || title || '|' || tags FROM inspiration"), "idea||[]");
  }
}

TEST_F(Schema, RetiredFamilyListMovesToOther) {
  auto db = open();
  ASSERT_TRUE(prepare_schema(db).ok());
  // The rows go in after the first preparation, which creates their tables. The next one must
  // convert them, so the move cannot be tied to creating the layout. Task b shows that other
  // categories stay.
  ASSERT_TRUE(db.exec("INSERT INTO tasks (id, title, category, created_at) VALUES ('a','a','family','x'),"
                      "('b','b','work','x');"
                      "INSERT INTO task_exceptions (task_id, date, category) VALUES ('a','2024-01-01','family');")
                  .ok());
  ASSERT_TRUE(prepare_schema(db).ok());
  EXPECT_EQ(scalar(db, "SELECT group_concat(category, ',') FROM (SELECT category FROM tasks ORDER BY id)"),
            "other,work");
  EXPECT_EQ(scalar(db, "SELECT category FROM task_exceptions"), "other");
}

TEST_F(Schema, HotkeyFormerDefaultsMoveUnlessTaken) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> stored;  // key, value JSON
    std::vector<std::pair<std::string, std::string>> after;   // key, expected value JSON ("<none>" = no row)
  };
  // In order: a former default is recognised despite blanks and capitals; it stays when another
  // action already holds the new key, here alt+q; a missing row is not created; an empty table
  // stays empty; a value that is no string is left alone; and two actions can move in one pass.
  const Case cases[] = {
      {{{"hotkey_toggle", R"(" Ctrl + SPACE ")"}}, {{"hotkey_toggle", R"("alt+q")"}}},
      {{{"hotkey_toggle", R"("ctrl+space")"}, {"hotkey_search", R"("alt+q")"}},
       {{"hotkey_toggle", R"("ctrl+space")"}, {"hotkey_search", R"("alt+q")"}}},
      {{{"hotkey_new", R"("ctrl+n")"}}, {{"hotkey_new", R"("alt+t")"}, {"hotkey_toggle", "<none>"}}},
      {{}, {{"hotkey_toggle", "<none>"}}},
      {{{"hotkey_toggle", "12"}}, {{"hotkey_toggle", "12"}}},

      {{{"hotkey_search", R"("alt+s")"}, {"hotkey_fragments", R"("ctrl+shift+m")"}},
       {{"hotkey_search", R"("alt+f")"}, {"hotkey_fragments", R"("alt+g")"}}},
  };
  for (const auto& c : cases) {
    auto db = open();
    ASSERT_TRUE(prepare_schema(db).ok());
    // The cases share one file, so rows from the case before, or written by the preparation, must
    // go first.
    ASSERT_TRUE(db.exec("DELETE FROM settings").ok());
    for (const auto& [k, v] : c.stored) {
      auto st = db.prepare(kSettingsUpsertSql).value();
      ASSERT_TRUE(st.bind(1, k).bind(2, v).run().ok());
    }
    migrate_hotkey_defaults(db);
    for (const auto& [k, v] : c.after)
      EXPECT_EQ(scalar(db, "SELECT value FROM settings WHERE key = '" + k + "'"), v) << k;
  }
}

TEST_F(Schema, AttachmentPathsInsideDataFolderBecomeRelative) {
  auto db = open();
  ASSERT_TRUE(prepare_schema(db).ok());
  auto data = dir.path();
  // Only 'in' lies under the data folder's tasks directory. 'out' has a similar tail under another
  // root, 'rel' is already relative, and 'near' sits in tasks-other, which a bare text prefix
  // check on "tasks" would wrongly match.
  ASSERT_TRUE(db.exec("INSERT INTO task_attachment (id, task_id, kind, name, local_path, created_at) VALUES "
                      "('in','t','image','a','" +
                      (data / "tasks/assets/t1/a.png").string() +
                      "','x'),"
                      "('out','t','image','b','/old/data/tasks/assets/t1/b.png','x'),"
                      "('rel','t','image','c','assets/t1/c.png','x'),"
                      "('near','t','image','d','" +
                      (data / "tasks-other/d.png").string() +
                      "','x');"
                      "INSERT INTO inspiration_attachment (id, idea_id, kind, name, local_path, created_at) VALUES "
                      "('i','idea','image','e','" +
                      (data / "inspiration/assets/idea/e.png").string() + "','x');")
                  .ok());
  // The second pass sees its own output: "assets/t1/a.png" must not be shortened or changed again.
  for (int run = 0; run < 2; ++run) {
    relativize_attachment_paths(db, data);
    EXPECT_EQ(scalar(db, "SELECT local_path FROM task_attachment WHERE id = 'in'"), "assets/t1/a.png");
    EXPECT_EQ(scalar(db, "SELECT local_path FROM task_attachment WHERE id = 'out'"), "/old/data/tasks/assets/t1/b.png");
    EXPECT_EQ(scalar(db, "SELECT local_path FROM task_attachment WHERE id = 'rel'"), "assets/t1/c.png");
    EXPECT_EQ(scalar(db, "SELECT local_path FROM task_attachment WHERE id = 'near'"),
              (data / "tasks-other/d.png").string());
    // Ideas are made relative to the inspiration folder, not to the data folder as a whole.
    EXPECT_EQ(scalar(db, "SELECT local_path FROM inspiration_attachment"), "assets/idea/e.png");
  }
}
