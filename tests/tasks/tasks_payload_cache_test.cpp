/*
 * Checks that the payload text a cache builds from the task tables stays equal to one encoded from
 * a fresh read of every row. Each test seeds a temporary database, usually reads the cache once so
 * that it holds something, changes rows through SQL, then compares the cache with fresh(). One
 * test also plays the part of a page: it applies successive events to a held JSON copy and tracks
 * the version that copy stands at. Steps within a test build on each other, so their order
 * matters.
 */
#include "tasks/tasks_payload_cache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

#include "app/schema.hpp"
#include "base/json_read.hpp"
#include "support/temp_dir.hpp"
#include "tasks/exception_store.hpp"
#include "tasks/task_records_text.hpp"
#include "tasks/task_store.hpp"

using namespace vq;

namespace {

class TasksPayloadCacheTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so dir exists before db opens a file inside it.
  // They are destroyed in reverse, so db goes before dir.
  TasksPayloadCacheTest() : db(open_database(dir.path() / "data.db").value()) {
    EXPECT_TRUE(prepare_schema(db));
    // 'b' is inserted before 'a' but created after it, so insertion order differs from list order.
    exec(
        "INSERT INTO tasks (id, title, due_date, created_at) VALUES "
        "('b', 'second', '2024-05-02', '2024-05-01T08:00:00.002Z'), "
        "('a', 'first', '2024-05-01', '2024-05-01T08:00:00.001Z'), "
        "('s', 'series', '2024-05-01', '2024-05-01T08:00:00.003Z');"
        "UPDATE tasks SET repeat_type = 'daily' WHERE id = 's';"
        "INSERT INTO task_exceptions (task_id, date, is_done) VALUES ('s', '2024-05-03', 1);"
        "INSERT INTO task_attachment (id, task_id, kind, name, url, position, created_at) "
        "VALUES ('l1', 'a', 'link', 'site', 'https://example.org', 0, '2024-05-01T08:00:01.000Z');");
  }

  // ASSERT_TRUE returns from the function it stands in, so a failed statement ends only this
  // helper; the calling test is marked failed but runs on.
  void exec(const std::string& sql) { ASSERT_TRUE(db.exec(sql)) << sql << ": " << db.errmsg(); }

  // Every row read afresh, in list order.
  std::string fresh() {
    auto tasks = load_tasks(db).value();
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task& x, const Task& y) {
      // The id settles equal creation times: 'ab', added later with the same created_at as 'a',
      // lands right after it and before 'b'.
      return std::tie(x.created_at, x.id) < std::tie(y.created_at, y.id);
    });
    return encode_tasks_payload(tasks, load_exceptions(db).value());
  }

  test::TempDir dir;
  Database db;
  TasksPayloadCache cache;
};

TEST_F(TasksPayloadCacheTest, StaysTrueToTheTablesThroughEveryKindOfChange) {
  // This first read fills the cache, so the steps below exercise its updates and not just a first
  // load.
  ASSERT_EQ(cache.payload(db).value(), fresh());
  // The changes pile up on one database: 'c', added here, is later moved to the front and then
  // given attachment 'l1'. Reordering entries can leave a statement matching no row.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing", [] {}},
      {"a task added",
       [&] { exec("INSERT INTO tasks (id, title, created_at) VALUES ('c', 'new', '2024-06-01T00:00:00.000Z')"); }},
      {"a task added between others",
       [&] { exec("INSERT INTO tasks (id, title, created_at) VALUES ('ab', 'between', '2024-05-01T08:00:00.001Z')"); }},
      {"a title changed", [&] { exec("UPDATE tasks SET title = '改过' WHERE id = 'b'"); }},
      {"a task moved in the order",
       [&] { exec("UPDATE tasks SET created_at = '2023-01-01T00:00:00.000Z' WHERE id = 'c'"); }},
      {"an attachment added",
       [&] {
         exec(
             "INSERT INTO task_attachment (id, task_id, kind, name, url, position, created_at) "
             "VALUES ('l2', 'b', 'link', 'x', 'https://example.com', 1, '2024-05-02T00:00:00.000Z')");
       }},
      {"an attachment moved to another task",
       [&] { exec("UPDATE task_attachment SET task_id = 'c' WHERE id = 'l1'"); }},
      {"an exception added",
       [&] { exec("INSERT INTO task_exceptions (task_id, date, is_skipped) VALUES ('s', '2024-05-04', 1)"); }},
      {"an exception changed", [&] { exec("UPDATE task_exceptions SET title = '那天' WHERE date = '2024-05-03'"); }},
      {"a task and its rows removed",
       [&] { exec("DELETE FROM tasks WHERE id = 's'; DELETE FROM task_exceptions WHERE task_id = 's'"); }},
      {"everything removed",
       [&] { exec("DELETE FROM tasks; DELETE FROM task_attachment; DELETE FROM task_exceptions"); }},
  };
  for (const auto& [name, change] : changes) {
    change();
    EXPECT_EQ(cache.payload(db).value(), fresh()) << name;
  }
}

TEST_F(TasksPayloadCacheTest, SeesWhatAnotherConnectionWrote) {
  ASSERT_EQ(cache.payload(db).value(), fresh());
  {
    auto other = Database::open(dir.path() / "data.db").value();
    ASSERT_TRUE(other.exec("UPDATE tasks SET title = '别处改的' WHERE id = 'a'"));
  }
  EXPECT_EQ(cache.payload(db).value(), fresh());
  // Equality alone would also hold if both sides missed the write; finding the new title shows
  // that it arrived.
  EXPECT_NE(cache.payload(db).value().find("别处改的"), std::string::npos);
}

TEST_F(TasksPayloadCacheTest, KeepsNothingOfATransactionThatIsRolledBack) {
  ASSERT_EQ(cache.payload(db).value(), fresh());
  exec("BEGIN");
  exec("UPDATE tasks SET title = '未提交' WHERE id = 'a'");
  // Read inside the transaction, as the connection sees it.
  EXPECT_EQ(cache.payload(db).value(), fresh());
  // The cache has just served the uncommitted title, so it must give that text up once the
  // rollback takes the row back.
  exec("ROLLBACK");
  EXPECT_EQ(cache.payload(db).value(), fresh());
  EXPECT_EQ(cache.payload(db).value().find("未提交"), std::string::npos);
}

// What a page's channel does with an event: a whole payload replaces what it
// holds; changes apply to it when it holds their base.
void take_event(Json& held, std::uint64_t& held_version, const TasksPayloadCache::Event& e) {
  Json body = parse_json(e.text).value();
  held_version = e.version;
  if (!e.base) {
    held = std::move(body);
    return;
  }
  // Values under "set" replace whole top-level keys; the task list is edited entry by entry below.
  for (auto& [key, value] : body["set"].items()) held[key] = value;
  const Json& edit = body["lists"]["tasks"];
  // A task that is put again also counts as mentioned, so its old copy leaves the list before the
  // new one goes in; otherwise a changed or moved task would appear twice.
  auto mentioned = [&](const Json& task) {
    for (const auto& id : edit["drop"])
      if (task["id"] == id) return true;
    for (const auto& put : edit["put"])
      if (task["id"] == put[1]["id"]) return true;
    return false;
  };
  Json kept = Json::array();
  for (auto& task : held["tasks"])
    if (!mentioned(task)) kept.push_back(task);
  // Each put is an index and a task, and the index is the place in the finished list, so puts must
  // come in ascending order. With a, b, s held and puts of '0' at 0, 'ab' at 2 and 'c' at 5, the
  // result is 0, a, ab, b, s, c; taking 'c' first would insert past the end.
  for (const auto& put : edit["put"]) kept.insert(kept.begin() + put[0].get<std::ptrdiff_t>(), put[1]);
  held["tasks"] = std::move(kept);
}

TEST_F(TasksPayloadCacheTest, EachEventBringsAPageHoldingTheLastOneToTheTables) {
  Json held = parse_json(cache.payload(db).value()).value();
  // Read straight after the payload, so the number belongs to the text just parsed.
  std::uint64_t version = cache.version();
  struct Step {
    const char* name;
    std::function<void()> change;
    bool read_between;  // a reply read after the change, before its event
  };
  const Step steps[] = {
      {"nothing", [] {}, false},
      {"tasks added first, between and last",
       [&] {
         exec(
             "INSERT INTO tasks (id, title, created_at) VALUES ('c', 'new', '2024-06-01T00:00:00.000Z'), "
             "('0', 'early', '2020-01-01T00:00:00.000Z'), ('ab', 'between', '2024-05-01T08:00:00.001Z')");
       },
       false},
      {"a title changed, read by a reply before its event",
       [&] { exec("UPDATE tasks SET title = '改过' WHERE id = 'b'"); }, true},
      {"a task moved in the order",
       [&] { exec("UPDATE tasks SET created_at = '2023-01-01T00:00:00.000Z' WHERE id = 'c'"); }, false},
      {"an attachment moved to another task", [&] { exec("UPDATE task_attachment SET task_id = 'c' WHERE id = 'l1'"); },
       false},
      {"an exception changed", [&] { exec("UPDATE task_exceptions SET title = '那天' WHERE date = '2024-05-03'"); },
       false},
      {"a task removed and one added, read between",
       [&] {
         exec(
             "DELETE FROM tasks WHERE id = 'a'; INSERT INTO tasks (id, title, created_at) "
             "VALUES ('d', 'd', '2024-05-01T08:00:00.000Z')");
       },
       true},
  };
  for (const auto& step : steps) {
    step.change();
    if (step.read_between) {
      // The page now holds the reply, which already includes the change, so the next event has to
      // name the reply's version as its base.
      held = parse_json(cache.payload(db).value()).value();
      version = cache.version();
    }
    auto event = cache.next_event(db).value();
    // A base is expected even when nothing changed, so a whole payload fails here.
    EXPECT_EQ(event.base, std::optional<std::uint64_t>(version)) << step.name;
    take_event(held, version, event);
    // Compares parsed values, since the held copy was pieced together and has no text of its own.
    EXPECT_EQ(held, parse_json(fresh()).value()) << step.name;
  }
  // What the connection's triggers did not see comes whole.
  {
    auto other = Database::open(dir.path() / "data.db").value();
    ASSERT_TRUE(other.exec("UPDATE tasks SET title = '别处改的' WHERE id = 'b'"));
  }
  auto whole = cache.next_event(db).value();
  EXPECT_FALSE(whole.base);
  EXPECT_EQ(whole.version, version + 1);
  take_event(held, version, whole);
  EXPECT_EQ(held, parse_json(fresh()).value());
  // Asked whole (receivers that keep nothing), a change still comes whole,
  // and the versions go on for pages that do keep.
  exec("UPDATE tasks SET title = '整份' WHERE id = 'a'");
  auto asked = cache.next_event(db, true).value();
  EXPECT_FALSE(asked.base);
  EXPECT_EQ(asked.version, version + 1);
  EXPECT_EQ(asked.text, fresh());
  take_event(held, version, asked);
  exec("UPDATE tasks SET title = '又改' WHERE id = 'b'");
  auto changed = cache.next_event(db).value();
  // The whole payload asked for above serves as the base for this change, so its version must have
  // been recorded like that of any other event.
  EXPECT_EQ(changed.base, std::optional<std::uint64_t>(version));
  take_event(held, version, changed);
  EXPECT_EQ(held, parse_json(fresh()).value());
}

TEST_F(TasksPayloadCacheTest, StartsOverOnAConnectionOpenedSince) {
  ASSERT_EQ(cache.payload(db).value(), fresh());
  // The same cache object now meets a different connection to the same file, and a row changes
  // before its first read there.
  db = open_database(dir.path() / "data.db").value();
  ASSERT_TRUE(prepare_schema(db));
  exec("UPDATE tasks SET title = '新连接' WHERE id = 'b'");
  EXPECT_EQ(cache.payload(db).value(), fresh());
}

}  // namespace

// A full read writes each task's attachments from their own text: the same
// bytes as the records, whatever the rows hold.
TEST_F(TasksPayloadCacheTest, AFullReadIsTheRecordsText) {
  // These stores also build on each other. The first gives 'b' attachments on both sides of those
  // for 'a', and one whose task does not exist. The second needs JSON escapes for quotes,
  // backslashes and control characters, and stores a byte, FF, that UTF-8 never uses. The last
  // leaves only the id to order the tasks.
  const std::pair<const char*, const char*> stores[] = {
      {"attachments out of order across tasks, an orphan",
       "INSERT INTO task_attachment (id, task_id, kind, name, url, position, created_at) VALUES "
       "('b2', 'b', 'link', 'z', 'https://b.example', 2, 'c'), ('a2', 'a', 'link', 'y', NULL, 2, 'c'), "
       "('b0', 'b', 'image', '图.png', NULL, 0, 'c'), ('gone', 'x', 'link', 'o', NULL, 0, 'c'), "
       "('a1', 'a', 'link', 'w', 'u', 1, 'c')"},
      {"special characters and empty fields",
       "UPDATE tasks SET title = '引号 \" 反斜杠 \\ ' || char(9) || char(1), note = CAST(X'C3A9FF41' AS TEXT) "
       "WHERE id = 'a'; UPDATE task_attachment SET name = '', url = 'a\"b\\c' || char(10) WHERE id = 'l1'"},
      {"ties in creation time", "UPDATE tasks SET created_at = 't'"},
  };
  for (const auto& [what, sql] : stores) {
    exec(sql);
    // A new cache each time forces a full read; the fixture's own cache could answer from what it
    // already holds.
    EXPECT_EQ(TasksPayloadCache().payload(db).value(), fresh()) << what;
  }
  // Makes sure the texts compared really carried the added attachments.
  EXPECT_NE(fresh().find(R"("id":"a2")"), std::string::npos);
}
