/*
 * Tests the commands that change a single occurrence of a repeating task, and the renaming of an
 * attachment. Such a change lives in a task_exceptions row keyed by the task and the occurrence's
 * own date, so most tests send a command and then read that row back through list_tasks. Each
 * command may touch only its own fields of the row; several are therefore run in turn on one date
 * to see that they leave each other's values alone. Successful changes send one tasks:updated
 * event, refused ones send none and add no row.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "base/time.hpp"
#include "support/app_fixture.hpp"

using namespace vq;

namespace {

class OccurrenceCommands : public ::testing::Test {
 protected:
  // The series falls on Mondays: 2024-05-06 is one, and so are the 13th and the 20th used below.
  // The second task has the same due date but no repeat, for the refusals.
  void SetUp() override {
    series = create({{"title", "周会"},
                     {"due_date", "2024-05-06"},
                     {"due_time", "10:00"},
                     {"repeat_type", "weekly"},
                     {"repeat_weekdays", {1}}});
    one_off = create({{"title", "once"}, {"due_date", "2024-05-06"}});
  }
  // Empties the event queue after the call, which ok() needs because it compares the exact list of
  // events.
  std::string create(Json input) {
    auto r = app.call("create_task", {{"input", std::move(input)}});
    EXPECT_TRUE(r.ok) << r.error();
    app.take_events();
    return r.value["id"].get<std::string>();
  }
  // Runs a call that must succeed and emit exactly "tasks:updated".
  void ok(const char* name, const Json& args) {
    // The ASSERT leaves this helper only, not the test that called it, so the lines after a failed
    // call still run.
    auto r = app.call(name, args);
    ASSERT_TRUE(r.ok) << name << ": " << r.error();
    EXPECT_TRUE(r.value.is_null());
    EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"tasks:updated"}) << name;
  }
  // Compares the number of exception rows before and after, so a command that inserts its row
  // first and validates later is caught.
  void refused(const char* name, const Json& args, const std::string& text) {
    app.take_events();
    auto rows = app.scalar("SELECT COUNT(*) FROM task_exceptions");
    auto r = app.call(name, args);
    EXPECT_EQ(r.error(), text) << name;
    EXPECT_TRUE(app.take_events().empty()) << name;
    EXPECT_EQ(app.scalar("SELECT COUNT(*) FROM task_exceptions"), rows) << name;
  }
  // The exception of (series, date) as the pages see it.
  Json row(const std::string& date) {
    auto listed = app.call("list_tasks").value;
    for (const auto& e : listed["exceptions"])
      if (e["task_id"] == series && e["date"] == date) return e;
    return nullptr;
  }
  // Minutes from now to the stamp, with fractions; a stamp in the past gives a negative number.
  double minutes_ahead(const Json& stamp) {
    auto t = parse_timestamp(stamp.get<std::string>());
    EXPECT_TRUE(t.has_value());
    return std::chrono::duration<double>(*t - std::chrono::system_clock::now()).count() / 60.0;
  }

  test::AppFixture app;
  std::string series;
  std::string one_off;
};

}  // namespace

TEST_F(OccurrenceCommands, EveryCommandRefusesOneOffAndUnknownTasks) {
  struct Case {
    const char* name;
    Json args;
  };
  // A repeat type the store never writes reads as a one-off task.
  const std::string odd_type =
      app.call("create_task", {{"input", {{"title", "odd"}, {"due_date", "2024-05-13"}}}}).value.value("id", "");
  // Written by SQL because the odd value has to get past the create command.
  app.exec("UPDATE tasks SET repeat_type = 'Daily' WHERE id = '" + odd_type + "'");
  // The task is checked before the other arguments: the blank title and the target date "bad" are
  // wrong as well, but the expected message is still the one about the task.
  for (const auto& id : {std::string(test::kUnknownId), one_off, odd_type}) {
    std::string text = id == test::kUnknownId ? "任务不存在" : "该任务不是循环任务";
    for (const auto& c :
         std::vector<Case>{{"skip_occurrence", {{"id", id}, {"date", "2024-05-13"}}},
                           {"toggle_occurrence", {{"id", id}, {"date", "2024-05-13"}, {"completed", true}}},
                           {"snooze_occurrence", {{"id", id}, {"date", "2024-05-13"}}},
                           {"update_occurrence", {{"id", id}, {"date", "2024-05-13"}, {"fields", {{"title", ""}}}}},
                           {"move_occurrence", {{"id", id}, {"from", "2024-05-13"}, {"to", "bad"}}}})
      refused(c.name, c.args, text);
  }
}

// The two commands are not alike: skipping clears the done flag, while ticking leaves the skip
// flag as it is. Both flags can therefore be true, as after the second tick.
TEST_F(OccurrenceCommands, SkipAndToggleKeepEachOthersFlag) {
  ok("toggle_occurrence", {{"id", series}, {"date", "2024-05-13"}, {"completed", true}});
  ok("skip_occurrence", {{"id", series}, {"date", "2024-05-13"}});
  auto e = row("2024-05-13");
  EXPECT_EQ(e["is_skipped"], true);
  EXPECT_EQ(e["is_done"], false) << "skipping un-ticks";

  ok("toggle_occurrence", {{"id", series}, {"date", "2024-05-13"}, {"completed", true}});
  e = row("2024-05-13");
  EXPECT_EQ(e["is_skipped"], true);
  EXPECT_EQ(e["is_done"], true);
  ok("toggle_occurrence", {{"id", series}, {"date", "2024-05-13"}, {"completed", false}});
  // A deleted row would make row() null and its is_done null rather than false, so this comparison
  // also proves that the row is kept.
  EXPECT_EQ(row("2024-05-13")["is_done"], false) << "the row stays";
}

TEST_F(OccurrenceCommands, MoveSetsOnlyMovedTo) {
  // The spaces around the target date are trimmed before it is stored, as moved_to shows.
  ok("move_occurrence", {{"id", series}, {"from", "2024-05-06"}, {"to", " 2024-05-08 "}});
  // Compares the whole row, so a default written into an override field shows up. Null there means
  // that the series' own value applies, which is different from an override of "" or 0.
  EXPECT_EQ(to_compact(row("2024-05-06")), to_compact(Json{{"task_id", series},
                                                           {"date", "2024-05-06"},
                                                           {"is_done", false},
                                                           {"is_skipped", false},
                                                           {"title", nullptr},
                                                           {"due_time", nullptr},
                                                           {"note", nullptr},
                                                           {"priority", nullptr},
                                                           {"category", nullptr},
                                                           {"remind_enabled", nullptr},
                                                           {"moved_to", "2024-05-08"},
                                                           {"notified_at", nullptr},
                                                           {"snooze_until", nullptr}}));
  // A skip and a second move on the same date: the skip flag must outlive the later move.
  ok("skip_occurrence", {{"id", series}, {"date", "2024-05-06"}});
  ok("move_occurrence", {{"id", series}, {"from", "2024-05-06"}, {"to", "2024-05-09"}});
  auto e = row("2024-05-06");
  EXPECT_EQ(e["moved_to"], "2024-05-09");
  EXPECT_EQ(e["is_skipped"], true);

  // Back onto its own date: the move is undone, the rest of the row kept.
  ok("move_occurrence", {{"id", series}, {"from", "2024-05-06"}, {"to", "2024-05-06"}});
  e = row("2024-05-06");
  EXPECT_TRUE(e["moved_to"].is_null());
  EXPECT_EQ(e["is_skipped"], true);
  // An occurrence never moved gets no row; the event still goes out.
  ok("move_occurrence", {{"id", series}, {"from", "2024-05-20"}, {"to", "2024-05-20"}});
  EXPECT_TRUE(row("2024-05-20").is_null());

  // The first is no calendar day, the second is a real day but outside the accepted range, and the
  // third is empty. An empty target is refused and is not a way to undo a move; that takes the
  // occurrence's own date.
  for (const char* bad : {"2024-02-30", "1999-01-01", ""})
    refused("move_occurrence", {{"id", series}, {"from", "2024-05-13"}, {"to", bad}}, "目标日期无效");
}

TEST_F(OccurrenceCommands, SnoozeSetsOnlySnoozeUntil) {
  // The row starts out moved and already notified, so a snooze that rewrote the row instead of one
  // field would lose those two values.
  app.exec("INSERT INTO task_exceptions (task_id, date, moved_to, notified_at) VALUES ('" + series +
           "', '2024-05-13', '2024-05-14', '2024-05-14T10:00')");
  struct Case {
    Json minutes;
    double expected;
  };
  // No minutes means 15, anything below 1 becomes 1, and the largest integer is capped at 366 * 24
  // * 60 = 527040 minutes. The cap has to come before the value is added to a time, or the sum
  // would overflow.
  for (const auto& c : std::vector<Case>{
           {nullptr, 15}, {0, 1}, {-5, 1}, {30, 30}, {std::numeric_limits<std::int64_t>::max(), 366 * 24 * 60}}) {
    ok("snooze_occurrence", {{"id", series}, {"date", "2024-05-13"}, {"minutes", c.minutes}});
    auto e = row("2024-05-13");
    // The tolerance of 0.2 minutes, 12 seconds, covers the time between the call and this check.
    EXPECT_NEAR(minutes_ahead(e["snooze_until"]), c.expected, 0.2) << c.minutes;
    EXPECT_EQ(e["moved_to"], "2024-05-14");
    EXPECT_EQ(e["notified_at"], "2024-05-14T10:00");
  }
}

// An edit stores a value for the fields it was not given too, as defaults rather than nulls. The
// time is the exception: left out, it keeps what the row had.
TEST_F(OccurrenceCommands, UpdateWritesAFullOverrideSet) {
  ok("update_occurrence",
     {{"id", series}, {"date", "2024-05-13"}, {"fields", {{"title", "x"}, {"due_time", "08:00"}}}});
  ok("update_occurrence", {{"id", series}, {"date", "2024-05-13"}, {"fields", {{"title", " 改 "}}}});
  auto e = row("2024-05-13");
  EXPECT_EQ(e["title"], "改");
  EXPECT_EQ(e["due_time"], "08:00") << "an absent time keeps the earlier override";
  // None of these four was sent, so they hold the defaults: an empty note, priority 0, list
  // "other", reminder on.
  EXPECT_EQ(e["note"], "");
  EXPECT_EQ(e["priority"], 0);
  EXPECT_EQ(e["category"], "other");
  EXPECT_EQ(e["remind_enabled"], true);

  ok("update_occurrence", {{"id", series},
                           {"date", "2024-05-13"},
                           {"fields",
                            {{"title", "x"},
                             {"due_time", ""},
                             {"priority", 7},
                             {"category", "Work"},
                             {"remind_enabled", false},
                             {"note", " n "}}}});
  e = row("2024-05-13");
  // An empty time is stored as an override of its own, unlike an absent one, which would have kept
  // "08:00".
  EXPECT_EQ(e["due_time"], "");
  // Priorities are brought into 0 to 2 and not refused: 7 becomes 2 here and -1 becomes 0 below.
  EXPECT_EQ(e["priority"], 2);
  // The list name is not checked here, although create_folder refuses "Work". The note keeps its
  // spaces too, while the title is trimmed.
  EXPECT_EQ(e["category"], "Work");
  EXPECT_EQ(e["remind_enabled"], false);
  EXPECT_EQ(e["note"], " n ");
  ok("update_occurrence", {{"id", series}, {"date", "2024-05-13"}, {"fields", {{"title", "x"}, {"priority", -1}}}});
  EXPECT_EQ(row("2024-05-13")["priority"], 0);

  // The hour needs two digits and ends at 23. Two spaces are refused although an empty string is
  // accepted, so the time is not trimmed first.
  for (const char* bad : {"9:30", "24:00", "  "})
    refused("update_occurrence",
            {{"id", series}, {"date", "2024-05-20"}, {"fields", {{"title", "x"}, {"due_time", bad}}}},
            "时间格式应为 HH:MM");
  refused("update_occurrence", {{"id", series}, {"date", "2024-05-20"}, {"fields", {{"title", " "}}}},
          "任务标题不能为空");
}

TEST_F(OccurrenceCommands, RenameAttachment) {
  auto r = app.call("task_attachment_add_link", {{"taskId", series}, {"url", "https://a.example"}});
  ASSERT_TRUE(r.ok) << r.error();
  auto id = r.value["id"].get<std::string>();
  app.take_events();
  ok("task_attachment_update_name", {{"attachmentId", id}, {"name", "  议程 "}});
  // Only one attachment exists, so the query needs no condition.
  EXPECT_EQ(app.scalar("SELECT name FROM task_attachment"), "议程");
  // A name of blanks alone is empty once trimmed. The next line uses a good name, so that the
  // message is about the unknown id.
  refused("task_attachment_update_name", {{"attachmentId", id}, {"name", " \t"}}, "附件名不能为空");
  refused("task_attachment_update_name", {{"attachmentId", test::kUnknownId}, {"name", "n"}}, "附件不存在");
}
