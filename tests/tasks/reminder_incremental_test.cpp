// The reminder pass after a write reads the written tasks alone: what it
// fires must be what a pass reading every row fires, in the same order.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/schema.hpp"
#include "base/time.hpp"
#include "support/temp_dir.hpp"
#include "support/time_zone.hpp"
#include "tasks/reminder_scan.hpp"

using namespace vq;

namespace {

std::vector<std::string> described(const std::vector<FiredReminder>& fired) {
  std::vector<std::string> out;
  for (const auto& f : fired)
    out.push_back(fmt::format("{} {} {} {}", f.task.id, f.task.notified_at.value_or("-"), f.task.due_date.value_or("-"),
                              f.occurrence_date.value_or("-")));
  return out;
}

class ReminderIncremental : public ::testing::Test {
 protected:
  void SetUp() override {
    auto db = open_database(dir_.path() / "data.db");
    ASSERT_TRUE(db) << db.error();
    db_ = std::make_unique<Database>(std::move(db).value());
    ASSERT_TRUE(prepare_schema(*db_));
  }

  void exec(const std::string& sql) { ASSERT_TRUE(db_->exec(sql)) << sql << ": " << db_->errmsg(); }

  void task(const char* id, const char* due, const char* time, const char* extra_columns = "",
            const char* extra_values = "") {
    exec(
        fmt::format("INSERT INTO tasks (id, title, due_date, due_time, created_at{}) "
                    "VALUES ('{}', '{}', '{}', '{}', '2024-07-01T00:00:00.000Z'{})",
                    extra_columns, id, id, due, time, extra_values));
  }

  // The pass with what earlier passes kept, against one that reads every
  // row of the same file; the kept pass is undone so that the other sees
  // the file as it found it.
  void expect_same_as_full_read(const char* at) {
    SCOPED_TRACE(at);
    const SysTime now = *parse_timestamp(at);
    exec("BEGIN");
    auto kept_pass = described(fire_due_slots(*db_, now, kept_));
    exec("ROLLBACK");
    kept_ = {};
    auto full = described(fire_due_slots(*db_, now));
    EXPECT_FALSE(full.empty());
    EXPECT_EQ(kept_pass, full);
    // From here on the kept pass continues from the file as it is.
    EXPECT_TRUE(fire_due_slots(*db_, now, kept_).empty());
  }

  test::ScopedTimeZone zone_{"Europe/Berlin"};
  test::TempDir dir_;
  std::unique_ptr<Database> db_;
  ReminderSnapshot kept_;
};

TEST_F(ReminderIncremental, SeesWrittenTasksAsAFullReadDoes) {
  task("fired-twice", "2024-07-10", "09:00", ", remind_times", ", '09:00,12:00'");
  task("retimed", "2024-07-10", "11:00");
  task("deleted", "2024-07-10", "12:00");
  task("completed", "2024-07-10", "12:00");
  task("moved-in", "2024-07-11", "09:30");
  task("replaced", "2024-07-10", "12:00");
  task("tie", "2024-07-10", "12:00");
  task("series", "2024-07-01", "12:15", ", repeat_type", ", 'daily'");
  task("weekly", "2024-07-01", "07:30", ", repeat_type, repeat_weekdays", ", 'weekly', '4'");
  // 10:00 in Berlin: the morning slots fire and are marked.
  EXPECT_EQ(described(fire_due_slots(*db_, *parse_timestamp("2024-07-10T08:00:00Z"), kept_)),
            (std::vector<std::string>{"fired-twice 2024-07-10T09:00 2024-07-10 -"}));
  EXPECT_TRUE(fire_due_slots(*db_, *parse_timestamp("2024-07-10T08:00:30Z"), kept_).empty());

  exec("UPDATE tasks SET due_time = '10:30' WHERE id = 'retimed'");
  exec("DELETE FROM tasks WHERE id = 'deleted'");
  exec("UPDATE tasks SET is_completed = 1 WHERE id = 'completed'");
  exec("UPDATE tasks SET due_date = '2024-07-10' WHERE id = 'moved-in'");
  // A replaced row gets a new row id: it now comes after the others.
  exec(
      "INSERT OR REPLACE INTO tasks (id, title, due_date, due_time, created_at) "
      "VALUES ('replaced', 'replaced', '2024-07-10', '12:00', '2024-07-01T00:00:00.000Z')");
  task("added", "2024-07-10", "12:00");
  exec("INSERT INTO task_exceptions (task_id, date, due_time) VALUES ('series', '2024-07-10', '11:45')");
  exec("INSERT INTO task_exceptions (task_id, date, moved_to) VALUES ('series', '2024-07-09', '2024-07-10')");
  exec("INSERT INTO task_exceptions (task_id, date, is_skipped) VALUES ('weekly', '2024-07-11', 1)");
  expect_same_as_full_read("2024-07-10T11:00:00Z");

  // A write on a day that is over: the next day's pass reads everything anew.
  exec("UPDATE tasks SET due_date = '2024-07-11', due_time = '06:00' WHERE id = 'tie'");
  exec("UPDATE tasks SET remind_times = '08:00' WHERE id = 'retimed'");
  expect_same_as_full_read("2024-07-11T11:00:00Z");

  // Deleted after everything fired: a later slot's task gone, a new one in.
  exec("UPDATE tasks SET remind_times = '08:00,23:00' WHERE id = 'moved-in'");
  exec("DELETE FROM tasks WHERE id = 'retimed'");
  task("late", "2024-07-11", "22:00");
  expect_same_as_full_read("2024-07-11T21:30:00Z");
}

}  // namespace
