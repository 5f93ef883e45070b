// The reminder scan driven by a fixed clock, in two time zones with different
// daylight-saving rules (Berlin changes at 02:00/03:00, Santiago at midnight).
#include "tasks/reminder_scan.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>

#include "settings/settings_store.hpp"
#include "support/app_fixture.hpp"
#include "support/time_zone.hpp"
#include "tasks/exception_store.hpp"
#include "tasks/reminder_toasts.hpp"

using namespace vq;

namespace {

// Both days lie between the spring and autumn clock changes of the two zones, so local() never
// meets a skipped or repeated hour on them.
constexpr const char* kDay = "2024-07-10";
constexpr const char* kNextDay = "2024-07-11";

// What one call of scan() left behind. The cards are the whole toast list, older cards included,
// which is why tests clear the list before they check that a later pass adds nothing. The three
// flags cover that one pass only.
struct PassResult {
  std::vector<std::string> cards;  // the toast list after the pass
  bool tasks_updated = false;
  bool chimed = false;
  bool toast_event = false;
};

// Each TEST_P runs once per zone named in INSTANTIATE_TEST_SUITE_P at the end, with a new app and
// database each time. A test drives the app by commands or direct SQL, then calls scan() with an
// instant of its choice; no real time has to pass.
class ReminderScanTest : public ::testing::TestWithParam<std::string> {
 protected:
  // The zone is set before the app is built, so the app runs its whole life in the zone under
  // test. TearDown goes the other way round: the app must be gone before the old zone comes back.
  void SetUp() override {
    zone_ = std::make_unique<test::ScopedTimeZone>(GetParam());
    fx_ = std::make_unique<test::AppFixture>();
    fx_->take_events();
    fx_->platform().take_calls();
  }
  void TearDown() override {
    fx_.reset();
    zone_.reset();
  }

  // A wall-clock reading in the zone under test (times away from clock changes).
  static SysTime local(const std::string& date, const char* hhmm, int seconds = 0) {
    std::tm tm{};
    std::sscanf(date.c_str(), "%d-%d-%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday);
    std::sscanf(hhmm, "%d:%d", &tm.tm_hour, &tm.tm_min);
    // std::tm counts years from 1900 and months from 0, so 2024-07-10 is stored as 124, 6, 10.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // A negative value lets mktime find out whether daylight saving applies. With 0 it would take
    // the reading as standard time, and a Berlin summer time would come out an hour late.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::seconds(seconds);
  }
  static SysTime utc(const char* rfc3339) { return *parse_timestamp(rfc3339); }

  // Goes through the command, as the page would, and returns the new id. A failed command is
  // recorded but does not stop the test, which then goes on with whatever id came back, perhaps an
  // empty one.
  std::string create(Json input) {
    auto r = fx_->call("create_task", {{"input", std::move(input)}});
    EXPECT_TRUE(r.ok) << r.error();
    return r.value.value("id", "");
  }
  void set(Json patch) {
    fx_->with_db([&](Database& db) { ASSERT_TRUE(write_settings_patch(db, patch).ok()); });
  }

  // Runs one pass with the clock held at the given instant, however often the scan asks for it.
  // Events and platform calls left from earlier steps are thrown away first, and the new ones are
  // read after pump(); otherwise a chime or an update from the setup would count as the work of
  // this pass.
  PassResult scan(SysTime at, bool gap = false) {
    fx_->take_events();
    fx_->platform().take_calls();
    scan_reminders(fx_->app(), gap, [at] { return at; });
    fx_->platform().pump();
    PassResult r;
    for (const auto& e : fx_->take_events()) {
      r.tasks_updated |= e.event == "tasks:updated";
      r.toast_event |= e.event == "reminder:toast";
    }
    // The recorded call carries the size of the sound after its name, as in "play_wav 113822", so
    // only the start is compared.
    for (const auto& c : fx_->platform().take_calls()) r.chimed |= c.starts_with("play_wav");
    // The " from " part is added only if the card has an occurrence date. In these tests that is
    // the case for an occurrence moved to another day, not for one that stays on its own day.
    for (const auto& t : reminder_toasts(reminder_state(fx_->app())))
      r.cards.push_back(fmt::format("{} {} {}{}", t.title, t.due_date.value_or("-"), t.due_time.value_or("-"),
                                    t.occurrence_date ? " from " + *t.occurrence_date : ""));
    return r;
  }
  void clear_toasts() { ASSERT_TRUE(fx_->call("reminder_toast_clear").ok); }

  std::string task_column(const std::string& id, const char* column) {
    return fx_->scalar(fmt::format("SELECT {} FROM tasks WHERE id = '{}'", column, id));
  }
  // Reminders that fired but are held back, as during quiet hours. They live in the app's state,
  // apart from the toast list.
  size_t deferred() { return reminder_state(fx_->app()).deferred_reminders.get().size(); }

  std::unique_ptr<test::ScopedTimeZone> zone_;
  std::unique_ptr<test::AppFixture> fx_;
};

// Counts in day numbers, so month ends need no care: 2024-07-10 shifted by -14 is 2024-06-26. The
// date must be valid, as the parse result is used unchecked.
std::string day_shift(const std::string& date, long days) { return format_date_days(*parse_date_days(date) + days); }

TEST_P(ReminderScanTest, ASlotFiresOnceWhenItsTimeHasCome) {
  auto id = create({{"title", "call"}, {"due_date", kDay}, {"due_time", "09:00"}});

  auto before = scan(local(kDay, "08:59", 30));
  EXPECT_TRUE(before.cards.empty());
  EXPECT_FALSE(before.tasks_updated);

  auto due = scan(local(kDay, "09:00", 10));
  EXPECT_EQ(due.cards, std::vector<std::string>{"call 2024-07-10 09:00"});
  EXPECT_TRUE(due.tasks_updated);
  EXPECT_TRUE(due.chimed);
  EXPECT_TRUE(due.toast_event);
  // The mark names the slot, not the moment of the pass: the scan ran at 09:00:10, the mark says
  // 09:00. It is what keeps the passes below from firing the slot again.
  EXPECT_EQ(task_column(id, "notified_at"), "2024-07-10T09:00");
  auto window = fx_->platform().window_state(kReminderToastLabel);
  ASSERT_TRUE(window.ok());
  EXPECT_TRUE(window->visible);

  clear_toasts();
  EXPECT_TRUE(scan(local(kDay, "09:00", 40)).cards.empty());
  auto next_day = scan(local(kNextDay, "09:30"));
  EXPECT_TRUE(next_day.cards.empty());
  EXPECT_FALSE(next_day.chimed);
}

// The times are handed over out of order on purpose: slots must fire by time, not by their place
// in the list. The single mark of a task moves on with each slot, from 09:00 over 12:00 to 18:00
// for "meds".
TEST_P(ReminderScanTest, EveryReminderTimeOfATaskFires) {
  auto meds = create({{"title", "meds"}, {"due_date", kDay}, {"remind_times", {"18:00", "09:00", "12:00"}}});
  create({{"title", "pills"}, {"due_date", kDay}, {"remind_times", {"07:30", "07:00"}}});

  // Both overdue slots of "pills" fire in one pass, sorted with the rest.
  EXPECT_EQ(scan(local(kDay, "09:01")).cards,
            (std::vector<std::string>{"pills 2024-07-10 07:00", "pills 2024-07-10 07:30", "meds 2024-07-10 09:00"}));
  clear_toasts();
  EXPECT_TRUE(scan(local(kDay, "11:00")).cards.empty());
  EXPECT_EQ(scan(local(kDay, "12:00", 5)).cards, std::vector<std::string>{"meds 2024-07-10 12:00"});
  clear_toasts();
  EXPECT_EQ(scan(local(kDay, "18:00")).cards, std::vector<std::string>{"meds 2024-07-10 18:00"});
  EXPECT_EQ(task_column(meds, "notified_at"), "2024-07-10T18:00");
}

TEST_P(ReminderScanTest, StoredTimesWithSignsOrSpacesAreNotReminderTimes) {
  auto id = create({{"title", "odd"}, {"due_date", kDay}, {"due_time", "09:45"}});
  // Written by SQL, so the text reaches the scan as it stands. A reader that accepts a sign would
  // fire at 09:31 for "+9:30". The 09:45 slot is also the due_time, so the card below does not
  // tell which of the two columns supplied it.
  fx_->exec(fmt::format("UPDATE tasks SET remind_times = '+9:30, 09:45' WHERE id = '{}'", id));
  EXPECT_TRUE(scan(local(kDay, "09:31")).cards.empty());
  EXPECT_EQ(scan(local(kDay, "09:45")).cards, std::vector<std::string>{"odd 2024-07-10 09:45"});
  EXPECT_EQ(task_column(id, "notified_at"), "2024-07-10T09:45");
}

// The gap flag tells the scan that the passes were interrupted, as by a sleep. With the setting
// off, the missed slot is marked but neither shown nor put on the held-back list, so it will not
// turn up later either. With it on, the same situation gives a card and a chime.
TEST_P(ReminderScanTest, ASleepAcrossASlotShowsItOnWakeOnlyWhenAskedTo) {
  auto quiet = create({{"title", "missed"}, {"due_date", kDay}, {"due_time", "09:00"}});
  set({{"wake_missed_alert", false}});
  auto woke = scan(local(kDay, "09:30"), /*gap=*/true);
  EXPECT_TRUE(woke.tasks_updated);
  EXPECT_FALSE(woke.chimed);
  EXPECT_FALSE(woke.toast_event);
  EXPECT_TRUE(woke.cards.empty());
  EXPECT_EQ(deferred(), 0u);
  EXPECT_EQ(task_column(quiet, "notified_at"), "2024-07-10T09:00");  // marked all the same

  create({{"title", "shown"}, {"due_date", kDay}, {"due_time", "10:00"}});
  set({{"wake_missed_alert", true}});
  auto shown = scan(local(kDay, "10:30"), /*gap=*/true);
  EXPECT_EQ(shown.cards, std::vector<std::string>{"shown 2024-07-10 10:00"});
  EXPECT_TRUE(shown.chimed);
}

TEST_P(ReminderScanTest, QuietHoursHoldRemindersBackAndReleaseThemWhenTheyEnd) {
  set({{"dnd_enabled", true}, {"dnd_start", "22:00"}, {"dnd_end", "07:00"}});
  create({{"title", "late"}, {"due_date", kDay}, {"due_time", "23:30"}});
  create({{"title", "early"}, {"due_date", kNextDay}, {"due_time", "06:00"}});

  // The window runs over midnight, so 23:31 and 06:01 are both inside it. A slot that fires in
  // there is marked at once, hence tasks_updated, and its reminder waits in the deferred list.
  auto night = scan(local(kDay, "23:31"));
  EXPECT_TRUE(night.tasks_updated);
  EXPECT_FALSE(night.chimed);
  EXPECT_TRUE(night.cards.empty());
  EXPECT_EQ(deferred(), 1u);
  EXPECT_TRUE(scan(local(kNextDay, "06:01")).cards.empty());
  EXPECT_EQ(deferred(), 2u);
  EXPECT_FALSE(scan(local(kNextDay, "06:59")).chimed);

  // The end minute no longer belongs to the quiet hours: 06:59 is silent, 07:00 releases. Both
  // slots were marked during the night, so the cards can only come from the deferred list, oldest
  // first.
  auto morning = scan(local(kNextDay, "07:00"));
  EXPECT_EQ(morning.cards, (std::vector<std::string>{"late 2024-07-10 23:30", "early 2024-07-11 06:00"}));
  EXPECT_TRUE(morning.chimed);
  EXPECT_FALSE(morning.tasks_updated);  // nothing new fired in this pass
  EXPECT_EQ(deferred(), 0u);
}

TEST_P(ReminderScanTest, ASnoozeBringsTheSnoozedReminderBackOnce) {
  auto id = create({{"title", "snz"}, {"due_date", kDay}, {"remind_times", {"09:00", "18:00"}}});
  EXPECT_EQ(scan(local(kDay, "09:00", 5)).cards, std::vector<std::string>{"snz 2024-07-10 09:00"});
  // The card has to go, since scan() reports the whole list and an old card would look like the
  // snoozed one coming back.
  ASSERT_TRUE(fx_->call("reminder_toast_dismiss", {{"id", id}, {"dueDate", kDay}, {"dueTime", "09:00"}}).ok);
  fx_->exec(
      fmt::format("UPDATE tasks SET snooze_until = '{}' WHERE id = '{}'", format_timestamp(local(kDay, "09:15")), id));

  // The snooze ends at 09:15, so five minutes earlier nothing may show, although the 09:00 slot is
  // long past.
  EXPECT_TRUE(scan(local(kDay, "09:10")).cards.empty());
  auto back = scan(local(kDay, "09:15", 20));
  // Only the snoozed slot: the 18:00 reminder keeps its own turn.
  EXPECT_EQ(back.cards, std::vector<std::string>{"snz 2024-07-10 09:00"});
  EXPECT_EQ(task_column(id, "notified_at"), "2024-07-10T09:00");
  // The pass that brings the slot back also removes the snooze. If it stayed, the pass at 09:16
  // would find it expired once more and show the card again.
  EXPECT_EQ(task_column(id, "snooze_until"), "<null>");
  clear_toasts();
  EXPECT_TRUE(scan(local(kDay, "09:16")).cards.empty());
  EXPECT_TRUE(scan(local(kDay, "17:59")).cards.empty());
  EXPECT_EQ(scan(local(kDay, "18:00")).cards, std::vector<std::string>{"snz 2024-07-10 18:00"});
}

// For a series the mark and the snooze are kept in the exception row of the single day, not in the
// task's own row.
TEST_P(ReminderScanTest, ASnoozedOccurrenceComesBackOnce) {
  auto id = create(
      {{"title", "standup"}, {"due_date", day_shift(kDay, -3)}, {"due_time", "08:00"}, {"repeat_type", "daily"}});
  // The series began three days earlier, yet only the occurrence of the day itself fires. This
  // pass also creates the exception row that the next step reads and changes.
  EXPECT_EQ(scan(local(kDay, "08:00", 1)).cards, std::vector<std::string>{"standup 2024-07-10 08:00"});
  clear_toasts();
  fx_->with_db([&](Database& db) {
    auto row = get_exception(db, id, kDay).value();
    row.snooze_until = format_timestamp(local(kDay, "08:15"));
    ASSERT_TRUE(upsert_exception(db, row).ok());
  });
  EXPECT_TRUE(scan(local(kDay, "08:14")).cards.empty());
  EXPECT_EQ(scan(local(kDay, "08:15")).cards, std::vector<std::string>{"standup 2024-07-10 08:00"});
  clear_toasts();
  EXPECT_TRUE(scan(local(kDay, "08:16")).cards.empty());
  auto row = fx_->with_db([&](Database& db) { return get_exception(db, id, kDay); });
  ASSERT_TRUE(row);
  EXPECT_EQ(row->notified_at, "2024-07-10T08:00");
  EXPECT_FALSE(row->snooze_until);
}

// Three series that each break their rule on the same day: s1 gets another time, s2 loses its
// time, and s3 has an occurrence brought in from two days before. The passes then walk through the
// day and check that the changes win over the series.
TEST_P(ReminderScanTest, OccurrencesFollowTheirOverridesAndMoves) {
  const std::string start = day_shift(kDay, -14);
  auto at_three = create({{"title", "s1"}, {"due_date", start}, {"due_time", "09:00"}, {"repeat_type", "daily"}});
  auto untimed = create({{"title", "s2"}, {"due_date", start}, {"due_time", "09:00"}, {"repeat_type", "daily"}});
  // A weekly series whose occurrence of two days ago was moved to today.
  const std::string moved_from = day_shift(kDay, -2);
  long from_day = *parse_date_days(moved_from);
  // weekday_of_days gives 0 for Sunday, while repeat_weekdays wants 7 for it; the other days
  // agree. Here 2024-07-08 is a Monday, so the value stays 1.
  int wd = weekday_of_days(from_day);
  auto moved = create({{"title", "s3"},
                       {"due_date", start},
                       {"due_time", "10:00"},
                       {"repeat_type", "weekly"},
                       {"repeat_weekdays", {wd == 0 ? 7 : wd}}});
  ASSERT_TRUE(fx_->call("update_occurrence",
                        {{"id", at_three}, {"date", kDay}, {"fields", {{"title", "s1"}, {"due_time", "15:00"}}}})
                  .ok);
  ASSERT_TRUE(
      fx_->call("update_occurrence", {{"id", untimed}, {"date", kDay}, {"fields", {{"title", "s2"}, {"due_time", ""}}}})
          .ok);
  ASSERT_TRUE(fx_->call("move_occurrence", {{"id", moved}, {"from", moved_from}, {"to", kDay}}).ok);

  // The series time 09:00 of s1 and s2 has passed, but neither may fire by it: s1 now waits for
  // 15:00, and s2 has no time left and stays silent up to 23:59.
  EXPECT_TRUE(scan(local(kDay, "09:30")).cards.empty());
  EXPECT_EQ(scan(local(kDay, "10:00")).cards, std::vector<std::string>{"s3 2024-07-10 10:00 from 2024-07-08"});
  clear_toasts();
  EXPECT_EQ(scan(local(kDay, "15:00")).cards, std::vector<std::string>{"s1 2024-07-10 15:00"});
  clear_toasts();
  EXPECT_TRUE(scan(local(kDay, "23:59")).cards.empty());
  auto moved_row = fx_->with_db([&](Database& db) { return get_exception(db, moved, moved_from); });
  ASSERT_TRUE(moved_row);
  // The mark is built from the original date, 2024-07-08T10:00, and sits in the row of that date,
  // although the card shows the day the occurrence was moved to.
  EXPECT_EQ(moved_row->notified_at, moved_from + "T10:00");
}

// A quiet pass keeps what it read for the next; any change in between, from
// a command, a direct write or another connection to the file, is read again.
TEST_P(ReminderScanTest, AChangeBetweenQuietPassesIsSeenByTheNext) {
  auto series =
      create({{"title", "walk"}, {"due_date", day_shift(kDay, -3)}, {"due_time", "18:00"}, {"repeat_type", "daily"}});
  create({{"title", "later"}, {"due_date", kDay}, {"due_time", "20:00"}});
  // Two passes with nothing due, so that the second can already work with what the first one kept.
  // Each change below must then break through that.
  EXPECT_TRUE(scan(local(kDay, "10:00")).cards.empty());
  EXPECT_TRUE(scan(local(kDay, "10:01")).cards.empty());

  create({{"title", "call"}, {"due_date", kDay}, {"due_time", "09:00"}});
  EXPECT_EQ(scan(local(kDay, "10:02")).cards, std::vector<std::string>{"call 2024-07-10 09:00"});
  clear_toasts();
  EXPECT_TRUE(scan(local(kDay, "10:03")).cards.empty());

  ASSERT_TRUE(fx_->call("update_occurrence",
                        {{"id", series}, {"date", kDay}, {"fields", {{"title", "walk"}, {"due_time", "10:00"}}}})
                  .ok);
  EXPECT_EQ(scan(local(kDay, "10:04")).cards, std::vector<std::string>{"walk 2024-07-10 10:00"});
  clear_toasts();
  EXPECT_TRUE(scan(local(kDay, "10:05")).cards.empty());

  {
    // A connection of its own, closed at the end of the block before the next pass runs. The
    // insert does not go through the app, so the pass has to notice it from the database file.
    auto other = Database::open(fx_->data_dir() / "data.db").value();
    ASSERT_TRUE(
        other.exec("INSERT INTO tasks (id, title, due_date, due_time, created_at) "
                   "VALUES ('elsewhere', 'from elsewhere', '2024-07-10', '08:00', '2024-07-01T00:00:00.000Z')"));
  }
  EXPECT_EQ(scan(local(kDay, "10:06")).cards, std::vector<std::string>{"from elsewhere 2024-07-10 08:00"});
  clear_toasts();
  // The series "walk" had 18:00 as its time, but the override to 10:00 replaced it for this day,
  // so only "later" shows up.
  EXPECT_EQ(scan(local(kDay, "20:00")).cards, std::vector<std::string>{"later 2024-07-10 20:00"});
}

// One day with a clock change per zone: a reminder time in the skipped hour
// fires one hour later, one in the repeated hour fires on its first pass only.
struct ClockChange {
  const char* name;
  const char* date;
  const char* time;
  const char* just_before;  // UTC
  const char* fires;        // UTC
  const char* afterwards;   // UTC: later passes, the repeated hour included
};

// Berlin, gap: 02:30 does not exist; read with the old offset of one hour it is 01:30Z, which
// clocks show as 03:30. Berlin, repeat: 02:30 comes at 00:30Z and again at 01:30Z, and the last
// column lies just after the second. Santiago works alike at midnight: 23:30 on April 6 comes at
// 02:30Z and 03:30Z of April 7.
const std::map<std::string, std::vector<ClockChange>> kClockChanges{
    {"Europe/Berlin",
     {{"gap", "2024-03-31", "02:30", "2024-03-31T01:29:00Z", "2024-03-31T01:30:10Z", "2024-03-31T02:30:00Z"},
      {"repeat", "2024-10-27", "02:30", "2024-10-27T00:29:00Z", "2024-10-27T00:30:10Z", "2024-10-27T01:30:10Z"}}},
    {"America/Santiago",
     {{"gap", "2024-09-08", "00:30", "2024-09-08T04:29:00Z", "2024-09-08T04:30:10Z", "2024-09-08T05:00:00Z"},
      {"repeat", "2024-04-06", "23:30", "2024-04-07T02:29:00Z", "2024-04-07T02:30:10Z", "2024-04-07T03:30:10Z"}}},
};

TEST_P(ReminderScanTest, AClockChangeNeitherRepeatsNorLosesASlot) {
  for (const auto& c : kClockChanges.at(GetParam())) {
    SCOPED_TRACE(c.name);
    clear_toasts();
    // Each case starts without tasks and without their marks. That matters for Santiago, where the
    // second case lies months before the first, so the clock runs backwards between them.
    fx_->exec("DELETE FROM tasks");
    create({{"title", std::string("once-") + c.name}, {"due_date", c.date}, {"due_time", c.time}});
    create({{"title", std::string("daily-") + c.name},
            {"due_date", day_shift(c.date, -7)},
            {"due_time", c.time},
            {"repeat_type", "daily"}});
    EXPECT_TRUE(scan(utc(c.just_before)).cards.empty());
    auto fired = scan(utc(c.fires));
    EXPECT_EQ(fired.cards, (std::vector<std::string>{fmt::format("once-{} {} {}", c.name, c.date, c.time),
                                                     fmt::format("daily-{} {} {}", c.name, c.date, c.time)}));
    clear_toasts();
    // For the repeated hour this is the moment when the wall clock shows the reminder time a
    // second time; the mark, which holds the wall-clock time, already covers it.
    auto again = scan(utc(c.afterwards));
    EXPECT_TRUE(again.cards.empty());
    EXPECT_FALSE(again.tasks_updated);
  }
}

// A reminder time in the skipped hour and the first time after the jump: the
// skipped one must not be lost when the later one comes due first.
struct SkippedAndNext {
  const char* date;
  const char* skipped;
  const char* next;
  const char* next_fires;     // UTC
  const char* skipped_moved;  // UTC: where the skipped time alone would fire
};

// In Berlin the clock jumps from 02:00 to 03:00 at 01:00Z, so 03:00 is reached at once, while
// 02:30 alone would be put off to 01:30Z. The later time on the clock thus comes due half an hour
// before the earlier one.
const std::map<std::string, SkippedAndNext> kSkippedAndNext{
    {"Europe/Berlin", {"2024-03-31", "02:30", "03:00", "2024-03-31T01:00:10Z", "2024-03-31T01:30:10Z"}},
    {"America/Santiago", {"2024-09-08", "00:30", "01:00", "2024-09-08T04:00:10Z", "2024-09-08T04:30:10Z"}},
};

// Marks compare as text, so a mark for 03:00 also covers 02:30. If the pass fired only 03:00, the
// skipped slot would count as done without ever being shown; therefore both must appear in the
// same pass.
TEST_P(ReminderScanTest, ASkippedReminderTimeIsNotLostToTheNextOne) {
  const auto& c = kSkippedAndNext.at(GetParam());
  create({{"title", "once"}, {"due_date", c.date}, {"remind_times", {c.skipped, c.next}}});
  create({{"title", "daily"},
          {"due_date", day_shift(c.date, -7)},
          {"remind_times", {c.skipped, c.next}},
          {"repeat_type", "daily"}});
  auto fired = scan(utc(c.next_fires));
  std::vector<std::string> expected;
  for (const char* title : {"daily", "once"})
    for (const char* time : {c.skipped, c.next}) expected.push_back(fmt::format("{} {} {}", title, c.date, time));
  // Sorted as text to match the expected list, which is built in that order; the order in which
  // the pass listed the cards is not checked here.
  std::sort(fired.cards.begin(), fired.cards.end());
  EXPECT_EQ(fired.cards, expected);
  clear_toasts();
  EXPECT_TRUE(scan(utc(c.skipped_moved)).cards.empty());
}

INSTANTIATE_TEST_SUITE_P(Zones, ReminderScanTest, ::testing::Values("Europe/Berlin", "America/Santiago"),
                         [](const ::testing::TestParamInfo<std::string>& zone) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "America/Santiago" becomes "America_Santiago".
                           std::string name = zone.param;
                           for (char& ch : name)
                             if (ch == '/') ch = '_';
                           return name;
                         });

TEST(ReminderScanSilent, NotificationsOffChimesAndKeepsTheNewest500HeldBack) {
  test::ScopedTimeZone tz("Europe/Berlin");
  test::AppFixture fx;
  // Fills the held-back list directly, with ids r0 to r599 from oldest to newest, to go past the
  // limit without 600 real reminders.
  reminder_state(fx.app()).deferred_reminders.with([](std::vector<FiredReminder>& list) {
    for (int i = 0; i < 600; ++i) {
      FiredReminder r;
      r.task.id = fmt::format("r{}", i);
      list.push_back(r);
    }
  });
  fx.with_db([](Database& db) { ASSERT_TRUE(write_settings_patch(db, {{"notifications_enabled", false}}).ok()); });
  ASSERT_TRUE(fx.call("create_task", {{"input", {{"title", "t"}, {"due_date", kDay}, {"due_time", "09:00"}}}}).ok);
  fx.platform().take_calls();
  // 07:05Z is 09:05 in Berlin, so the 09:00 task is due. With notifications off it chimes, but
  // opens no window and adds no card.
  scan_reminders(fx.app(), false, [] { return *parse_timestamp("2024-07-10T07:05:00Z"); });
  fx.platform().pump();

  auto calls = fx.platform().take_calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "play_wav 113822"), calls.end());
  EXPECT_FALSE(fx.platform().has_window(kReminderToastLabel));
  EXPECT_TRUE(reminder_toasts(reminder_state(fx.app())).empty());
  auto held = reminder_state(fx.app()).deferred_reminders.get();
  ASSERT_EQ(held.size(), 500u);
  // Of 600 entries the oldest 100, r0 to r99, are dropped. The task that just fired is not among
  // those held: with it there would have been 601, and the first one left would be r101.
  EXPECT_EQ(held.front().task.id, "r100");
}

}  // namespace
