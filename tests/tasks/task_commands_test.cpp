/*
 * Runs task commands by name against an application fixture and compares the reply, the stored
 * rows and the emitted events. Events queue up in the fixture until they are taken, so the helpers
 * that create tasks and folders drain the queue, while the update helper leaves its event for the
 * test to inspect. Refusals go through one shared check that nothing was emitted and the task list
 * stayed as it was. Where a state is awkward to reach through commands, such as a reminder mark or
 * an odd id, the test writes SQL directly and then calls the command.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>

#include "base/time.hpp"
#include "support/app_fixture.hpp"

using namespace vq;

namespace {

// GoogleTest builds a new instance for each test, so the tests share no rows or queued events
// through the app member. Several of them count rows in whole tables and rely on this.
class TaskCommands : public ::testing::Test {
 protected:
  // Creates a task and forgets the event it caused.
  Json create(Json input) {
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that has a result. A failed call is therefore reported while the helper carries on.
    auto r = app.call("create_task", {{"input", std::move(input)}});
    EXPECT_TRUE(r.ok) << r.error();
    app.take_events();
    return r.value;
  }
  std::string create_id(Json input) { return create(std::move(input))["id"].get<std::string>(); }
  // The event stays queued, unlike in create. A test that counts events after an update has to
  // take them itself.
  Json update(const std::string& id, Json patch) {
    auto r = app.call("update_task", {{"id", id}, {"patch", std::move(patch)}});
    EXPECT_TRUE(r.ok) << r.error();
    return r.value;
  }
  // The second parameter is sent as the category; a task can only be filed in the folder if it is
  // in that same list.
  std::int64_t folder(const char* name, const char* list) {
    auto r = app.call("create_folder", {{"input", {{"name", name}, {"category", list}}}});
    EXPECT_TRUE(r.ok) << r.error();
    app.take_events();
    return r.value["id"].get<std::int64_t>();
  }
  // A refused call: the text, no event, and the tasks as they were.
  void expect_refused(const char* name, const Json& args, const std::string& text) {
    // Events left over from earlier updates would otherwise be blamed on the refused call.
    app.take_events();
    // The snapshot is taken before the call and compared with a second list afterwards, so a
    // partial write made before the refusal shows up.
    auto before = app.call("list_tasks").value;
    auto r = app.call(name, args);
    EXPECT_FALSE(r.ok) << name;
    EXPECT_EQ(r.error(), text) << name;
    EXPECT_TRUE(app.take_events().empty()) << name;
    EXPECT_EQ(app.call("list_tasks").value, before) << name;
  }
  // The result is signed and fractional: a stamp 90 seconds ahead gives 1.5, one in the past gives
  // a negative number.
  double minutes_from_now(const std::string& stamp) {
    auto t = parse_timestamp(stamp);
    EXPECT_TRUE(t.has_value()) << stamp;
    return std::chrono::duration<double>(*t - std::chrono::system_clock::now()).count() / 60.0;
  }

  test::AppFixture app;
};

// Lower-case version 4 UUID: the third group has to start with 4 and the fourth with 8, 9, a or b.
const std::regex kUuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
// UTC with exactly three fraction digits, so a stamp without milliseconds or with an offset fails.
const std::regex kStamp(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$)");

}  // namespace

TEST_F(TaskCommands, CreateRepliesTheStoredTaskAndEmitsTheFullPayload) {
  auto r = app.call("create_task", {{"input",
                                     {{"title", "  写报告 "},
                                      {"due_date", "2024-05-06"},
                                      {"remind_times", {"18:00", "09:00"}},
                                      {"priority", 9},
                                      {"category", "work"},
                                      {"ignored", true}}}});
  ASSERT_TRUE(r.ok) << r.error();
  const Json& t = r.value;
  EXPECT_TRUE(std::regex_match(t["id"].get<std::string>(), kUuid));
  EXPECT_TRUE(std::regex_match(t["created_at"].get<std::string>(), kStamp));
  EXPECT_EQ(t["title"], "写报告");
  // No due_time was sent. The reminders 18:00 and 09:00 are sorted and the earliest becomes the
  // due time.
  EXPECT_EQ(t["due_time"], "09:00");
  // Priorities are clamped to the range 0 to 2, so 9 is stored as 2.
  EXPECT_EQ(t["priority"], 2);
  EXPECT_EQ(t["note"], "");
  EXPECT_EQ(t["remind_enabled"], true);
  EXPECT_EQ(t["attachments"], Json::array());

  auto events = app.take_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, "tasks:updated");
  // The events are taken before this list call. No list was read earlier in the test, so the event
  // is expected to carry the whole payload.
  EXPECT_EQ(events[0].payload, app.call("list_tasks").value);
  EXPECT_EQ(events[0].payload["tasks"][0], t);
}

// After a list, a change goes as what changed only where the receivers keep
// the last payload (the pages); elsewhere every event is the whole list.
TEST(TaskEvents, AChangeAfterAListIsWholeUnlessTheReceiversKeepPayloads) {
  for (bool keeps : {false, true}) {
    test::AppFixture app([&](platform::FakePlatform& p) { p.set_keeps_payloads(keeps); });
    ASSERT_TRUE(app.call("create_task", {{"input", {{"title", "one"}}}}).ok);
    // This list call is what gives the receivers a payload to build on; the second create is then
    // measured against it.
    ASSERT_TRUE(app.call("list_tasks").ok);
    // Drops the event of the first create, so that the size check below counts only the second.
    app.take_events();
    ASSERT_TRUE(app.call("create_task", {{"input", {{"title", "two"}}}}).ok);
    auto events = app.take_events();
    ASSERT_EQ(events.size(), 1u) << keeps;
    const Json& payload = events[0].payload;
    if (keeps) {
      EXPECT_FALSE(payload.contains("tasks")) << payload;
      // Only the new task is in the put list; the task "one" is already known to the receivers and
      // is not sent again.
      EXPECT_EQ(payload["lists"]["tasks"]["put"].size(), 1u) << payload;
    } else {
      EXPECT_EQ(payload, app.call("list_tasks").value);
    }
  }
}

TEST_F(TaskCommands, CreateDropsBadDatesButRefusesABlankTitleOrAForeignFolder) {
  // February 30 does not exist, so create drops the date instead of failing. The valid time and
  // the repeat type go with it, because neither can stand without a date.
  auto t = create({{"title", "x"}, {"due_date", "2024-02-30"}, {"due_time", "09:00"}, {"repeat_type", "daily"}});
  EXPECT_TRUE(t["due_date"].is_null());
  EXPECT_TRUE(t["due_time"].is_null());
  EXPECT_TRUE(t["repeat_type"].is_null());

  // The three escaped bytes are the ideographic space U+3000, so the title is blank once Unicode
  // white space is trimmed.
  expect_refused("create_task", {{"input", {{"title", " \xE3\x80\x80 "}}}}, "任务标题不能为空");
  auto work = folder("w", "work");
  // No category is sent, so the task does not land in "work" and the folder does not fit. The same
  // folder is accepted below once the category is named.
  expect_refused("create_task", {{"input", {{"title", "x"}, {"folder_id", work}}}}, "文件夹与任务所属清单不匹配");
  expect_refused("create_task", {{"input", {{"title", "x"}, {"folder_id", 999}}}}, "文件夹不存在");
  auto filed = create({{"title", "x"}, {"category", "work"}, {"folder_id", work}});
  EXPECT_EQ(filed["folder_id"], work);
}

TEST_F(TaskCommands, UpdateAppliesThreeStateFields) {
  auto id = create_id({{"title", "a"}, {"due_date", "2024-05-06"}, {"due_time", "10:00"}, {"note", "n"}});
  // An empty patch succeeds and still emits an event, although no field changes.
  auto same = update(id, Json::object());
  EXPECT_EQ(same["title"], "a");
  EXPECT_EQ(same["due_date"], "2024-05-06");
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"tasks:updated"});

  // For title and note, null means keep, not clear. The id, the completion flag and the
  // attachments cannot be changed through a patch; those keys are ignored, even with attachment
  // values of the wrong shape.
  auto kept = update(
      id, {{"title", nullptr}, {"note", nullptr}, {"id", "other"}, {"is_completed", true}, {"attachments", {1, 2}}});
  EXPECT_EQ(kept["title"], "a");
  EXPECT_EQ(kept["note"], "n");
  EXPECT_EQ(kept["id"], id);
  EXPECT_EQ(kept["is_completed"], false);

  EXPECT_EQ(update(id, {{"title", "  "}})["title"], "a") << "a blank title keeps the old one";
  // For due_date, null does clear. Leaving the key out keeps the date, as the empty patch above
  // showed.
  auto cleared = update(id, {{"due_date", nullptr}});
  EXPECT_TRUE(cleared["due_date"].is_null());
  EXPECT_TRUE(cleared["due_time"].is_null()) << "an undated task has no time";
}

TEST_F(TaskCommands, UpdateRefusesBadDatesAndTimesWithoutChangingAnything) {
  auto id = create_id({{"title", "a"}, {"due_date", "2024-05-06"}});
  // The same date that create silently drops is an error here, so a typing mistake in an edit
  // cannot wipe the stored date.
  expect_refused("update_task", {{"id", id}, {"patch", {{"due_date", "2024-02-30"}}}}, "日期无效，应为 YYYY-MM-DD");
  expect_refused("update_task", {{"id", id}, {"patch", {{"end_date", "x"}}}}, "结束日期无效，应为 YYYY-MM-DD");
  expect_refused("update_task", {{"id", id}, {"patch", {{"due_time", "24:00"}}}}, "时间无效，应为 HH:MM");
  expect_refused("update_task", {{"id", test::kUnknownId}, {"patch", Json::object()}}, "任务不存在");
}

TEST_F(TaskCommands, UpdateClearsReminderStateOnlyForDateTimeAndReminderKeys) {
  auto id = create_id({{"title", "a"}, {"due_date", "2024-05-06"}, {"remind_enabled", true}});
  // Sets both reminder columns by SQL. There is no WHERE clause, which is fine only because the
  // test has a single task.
  auto mark = [&] {
    app.exec("UPDATE tasks SET notified_at = '2024-05-06T09:00', snooze_until = '2024-05-06T09:05:00.000Z'");
  };
  mark();
  // None of these four keys touches the date, the time or the reminder, so both marks have to
  // survive.
  auto t = update(id, {{"title", "b"}, {"note", "x"}, {"priority", 1}, {"category", "work"}});
  EXPECT_EQ(t["notified_at"], "2024-05-06T09:00");
  EXPECT_FALSE(t["snooze_until"].is_null());
  // The flag was already true. The marks are cleared because the key is present, not because its
  // value changed.
  t = update(id, {{"remind_enabled", true}});
  EXPECT_TRUE(t["notified_at"].is_null());
  EXPECT_TRUE(t["snooze_until"].is_null());
  // The previous update cleared the marks, so they have to be set again before the null case means
  // anything.
  mark();
  t = update(id, {{"remind_enabled", nullptr}});
  EXPECT_TRUE(t["notified_at"].is_null()) << "naming the key is enough";
}

TEST_F(TaskCommands, UpdateRepeatTypeEmptyTextEndsTheSeries) {
  auto id =
      create_id({{"title", "a"}, {"due_date", "2024-05-06"}, {"repeat_type", "weekly"}, {"repeat_weekdays", {1}}});
  // Empty text counts as a value here and ends up as null, whereas a blank title in a patch keeps
  // the old title.
  auto t = update(id, {{"repeat_type", ""}});
  EXPECT_TRUE(t["repeat_type"].is_null());
}

TEST_F(TaskCommands, FolderRulesOfAnUpdate) {
  auto work = folder("w", "work");
  auto personal = folder("p", "personal");
  auto id = create_id({{"title", "a"}, {"category", "work"}, {"folder_id", work}});

  // The folder is checked against the category in the same patch. Checked against the stored list
  // "work", this move would be refused.
  EXPECT_EQ(update(id, {{"category", "personal"}, {"folder_id", personal}})["folder_id"], personal);
  // List names are case-sensitive. "Personal" is not a known list, so the folder in "personal" no
  // longer matches.
  expect_refused("update_task", {{"id", id}, {"patch", {{"category", "Personal"}, {"folder_id", personal}}}},
                 "文件夹与任务所属清单不匹配");

  app.exec("DELETE FROM folders WHERE id = " + std::to_string(personal));
  // Naming the missing folder in the patch is an error; a patch that does not mention it, as
  // below, just moves the task to the root.
  expect_refused("update_task", {{"id", id}, {"patch", {{"folder_id", personal}}}}, "文件夹不存在");
  auto t = update(id, {{"note", "moved to the root"}});
  EXPECT_TRUE(t["folder_id"].is_null()) << "a folder that is gone is left silently";
}

TEST_F(TaskCommands, MoveDateSetFolderAndMoveSpan) {
  auto work = folder("w", "work");
  auto id = create_id(
      {{"title", "a"}, {"category", "work"}, {"due_date", "2024-05-06"}, {"due_time", "09:00"}, {"folder_id", work}});
  // Without a date argument the command removes the date, and the time goes with it.
  auto r = app.call("move_task_date", {{"id", id}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_TRUE(r.value["due_date"].is_null());
  EXPECT_TRUE(r.value["due_time"].is_null());

  r = app.call("set_task_folder", {{"id", id}, {"folderId", nullptr}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_TRUE(r.value["folder_id"].is_null());
  EXPECT_EQ(r.value["category"], "work") << "the task stays in its list";
  // The folder is created while the arguments are evaluated, before expect_refused drains the
  // events and takes its snapshot.
  expect_refused("set_task_folder", {{"id", id}, {"folderId", folder("p", "personal")}}, "文件夹与任务所属清单不匹配");

  // An end before the start is dropped and the start still applies. An end that is no real date,
  // like month 13 below, is refused instead.
  r = app.call("move_task_span", {{"id", id}, {"start", "2024-05-10"}, {"end", "2024-05-08"}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value["due_date"], "2024-05-10");
  EXPECT_TRUE(r.value["end_date"].is_null());
  r = app.call("move_task_span", {{"id", id}, {"start", "2024-05-10"}, {"end", "2024-05-12"}});
  EXPECT_EQ(r.value["end_date"], "2024-05-12");
  expect_refused("move_task_span", {{"id", id}, {"start", "2024-05-10"}, {"end", "2024-13-01"}},
                 "结束日期无效，应为 YYYY-MM-DD");

  auto series = create_id({{"title", "s"}, {"due_date", "2024-05-06"}, {"repeat_type", "daily"}});
  r = app.call("move_task_span", {{"id", series}, {"start", "2024-05-07"}, {"end", "2024-05-09"}});
  EXPECT_EQ(r.value["due_date"], "2024-05-07");
  EXPECT_TRUE(r.value["end_date"].is_null()) << "a series has no end";
}

TEST_F(TaskCommands, ToggleSetsAndClearsTheCompletionTime) {
  auto id = create_id({{"title", "a"}});
  // The command takes the wanted state rather than flipping the current one.
  auto r = app.call("toggle_task", {{"id", id}, {"completed", true}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value["is_completed"], true);
  EXPECT_TRUE(std::regex_match(r.value["completed_at"].get<std::string>(), kStamp));
  r = app.call("toggle_task", {{"id", id}, {"completed", false}});
  EXPECT_EQ(r.value["is_completed"], false);
  EXPECT_TRUE(r.value["completed_at"].is_null());
  app.take_events();
  expect_refused("toggle_task", {{"id", test::kUnknownId}, {"completed", true}}, "任务不存在");
}

TEST_F(TaskCommands, SnoozeDefaultsClampsAndRefusesUnknownTasks) {
  auto id = create_id({{"title", "a"}});
  // A null in minutes stands for an argument that is left out of the call.
  struct Case {
    Json minutes;
    double expected;
  };
  // Left out gives 15 minutes, 0 and -5 are raised to 1, and the largest 64-bit value is cut to
  // 366 days, which is 527040 minutes. Without that cap, turning the minutes into a time would
  // overflow.
  for (const auto& c : std::vector<Case>{
           {nullptr, 15}, {0, 1}, {-5, 1}, {30, 30}, {std::numeric_limits<std::int64_t>::max(), 366 * 24 * 60}}) {
    Json args{{"id", id}};
    if (!c.minutes.is_null()) args["minutes"] = c.minutes;
    auto r = app.call("snooze_task", args);
    ASSERT_TRUE(r.ok) << r.error();
    EXPECT_TRUE(r.value.is_null());
    auto until = app.scalar("SELECT snooze_until FROM tasks");
    EXPECT_TRUE(std::regex_match(until, kStamp)) << until;
    // The tolerance of 0.2 minutes, 12 seconds, absorbs the time between the call and this check.
    EXPECT_NEAR(minutes_from_now(until), c.expected, 0.2) << c.minutes;
    EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"tasks:updated"});
  }
  expect_refused("snooze_task", {{"id", test::kUnknownId}, {"minutes", 5}}, "任务不存在");
}

TEST_F(TaskCommands, DeleteRemovesRowsExceptionsAttachmentsAndArchivedCopies) {
  // The task repeats so that one of its occurrences can be skipped, which creates the exception
  // row. The second task is the control that has to survive.
  auto id = create_id({{"title", "a"}, {"due_date", "2024-05-06"}, {"repeat_type", "daily"}});
  auto keep = create_id({{"title", "b"}});
  ASSERT_TRUE(app.call("skip_occurrence", {{"id", id}, {"date", "2024-05-07"}}).ok);
  ASSERT_TRUE(app.call("task_attachment_add_link", {{"taskId", id}, {"url", "https://a.example"}}).ok);
  auto assets = app.data_dir() / "tasks" / "assets";
  std::filesystem::create_directories(assets / id);
  // A file inside the folder means that removing an empty directory would not be enough.
  std::ofstream(assets / id / "copy.png") << "x";
  std::filesystem::create_directories(assets / keep);
  app.take_events();

  auto r = app.call("delete_task", {{"id", id}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_TRUE(r.value.is_null());
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"tasks:updated"});
  EXPECT_EQ(app.scalar("SELECT COUNT(*) FROM tasks"), "1");
  EXPECT_EQ(app.scalar("SELECT COUNT(*) FROM task_exceptions"), "0");
  EXPECT_EQ(app.scalar("SELECT COUNT(*) FROM task_attachment"), "0");
  EXPECT_FALSE(std::filesystem::exists(assets / id));
  EXPECT_TRUE(std::filesystem::exists(assets / keep));

  // Deleting an unknown id succeeds and emits an event, unlike update, toggle and snooze, which
  // refuse it.
  r = app.call("delete_task", {{"id", test::kUnknownId}});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"tasks:updated"});
}

TEST_F(TaskCommands, DeleteNeverTurnsAnOddIdIntoAPath) {
  auto tasks_dir = app.data_dir() / "tasks";
  std::filesystem::create_directories(tasks_dir / "assets");
  std::ofstream(tasks_dir / "keep.txt") << "x";
  // The last id is two dots, a NUL byte and an x. The explicit length 4 is needed because the
  // string would otherwise end at the NUL.
  for (const std::string& id : std::vector<std::string>{"..", ".", "", "../tasks", std::string("..\0x", 4)}) {
    // The row is inserted by SQL so that the odd id really exists; otherwise an unchanged row
    // count would prove nothing. Binding the id carries the NUL byte along.
    app.with_db([&](Database& db) {
      auto st = db.prepare("INSERT INTO tasks (id, title, created_at) VALUES (?1, 't', 'c')").value();
      ASSERT_TRUE(st.bind(1, id).run().ok());
    });
    auto r = app.call("delete_task", {{"id", id}});
    // Finding the prefix at position 0 is a starts-with check; the rest of the message is left
    // open.
    EXPECT_EQ(r.error().rfind("invalid args `id` for command `delete_task`", 0), 0u) << r.error();
    EXPECT_EQ(app.scalar("SELECT COUNT(*) FROM tasks"), "1");
    // Joined to the assets folder, ".." would name the tasks folder that holds this file, while
    // "." and the empty id would name the assets folder itself.
    EXPECT_TRUE(std::filesystem::exists(tasks_dir / "keep.txt")) << id;
    EXPECT_TRUE(std::filesystem::exists(tasks_dir / "assets")) << id;
    // Empties the table so that the count is one again for the next id.
    app.exec("DELETE FROM tasks");
  }
}

TEST_F(TaskCommands, ListSkipsUnreadableRowsAndClampsPriority) {
  create({{"title", "a"}});
  // Writes priority 9 past the clamp in create, to show that reading clamps as well.
  app.exec(
      "INSERT INTO tasks (id, title, priority, created_at) VALUES ('20000000-0000-4000-8000-000000000009', 'n', 9, "
      "'z1')");
  // This priority is a word and not a number, so the row cannot be read as a task. The list leaves
  // it out and still returns the others.
  app.exec(
      "INSERT INTO tasks (id, title, priority, created_at) VALUES ('20000000-0000-4000-8000-00000000000a', 't', "
      "'high', 'z2')");
  auto tasks = app.call("list_tasks").value["tasks"];
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[1]["id"], "20000000-0000-4000-8000-000000000009");
  EXPECT_EQ(tasks[1]["priority"], 2);
  // An unreadable row counts as absent for an update too, even though its id is in the table.
  auto r = app.call("update_task", {{"id", "20000000-0000-4000-8000-00000000000a"}, {"patch", Json::object()}});
  EXPECT_EQ(r.error(), "任务不存在");
}
