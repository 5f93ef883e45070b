/*
 * Checks the time rules that reminders rest on, without an app or a database: turning a local date
 * and time into an instant, reading times, quiet hours, the days of a series, and which slots
 * fire. The rules build on each other: a slot has a text key and an instant, marks are compared
 * with the key, and the clock and snoozes with the instant. Only the first test depends on a time
 * zone, which it sets for each case.
 */
#include "tasks/reminder_time.hpp"

#include <gtest/gtest.h>

#include "base/hhmm.hpp"
#include "base/time.hpp"
#include "support/time_zone.hpp"
#include "tasks/occurrence_rule.hpp"
#include "tasks/reminder_slots.hpp"

using namespace vq;

namespace {

std::int64_t utc_ms(const char* rfc3339) { return to_epoch_ms(*parse_timestamp(rfc3339)); }

// Sets only the start and the type; the tests add the weekday or month day that the rule needs.
Task series(std::string start, std::string type) {
  Task t;
  t.due_date = std::move(start);
  t.repeat_type = std::move(type);
  return t;
}

}  // namespace

TEST(LocalInstant, ResolvesDaylightSavingGapsAndRepeats) {
  struct Case {
    const char* zone;
    const char* date;
    const char* time;
    // Empty where the date or time must be refused, as for February 30 or 24:00, rather than
    // rolled over to the next valid one.
    std::optional<const char*> utc;
  };
  for (const auto& c : std::vector<Case>{
           {"Europe/Berlin", "2024-05-06", "09:00", "2024-05-06T07:00:00Z"},
           {"Europe/Berlin", "2024-01-15", "09:00", "2024-01-15T08:00:00Z"},
           // Skipped hour: one hour later. Repeated hour: the first of the two.
           {"Europe/Berlin", "2024-03-31", "02:30", "2024-03-31T01:30:00Z"},
           {"Europe/Berlin", "2024-10-27", "02:30", "2024-10-27T00:30:00Z"},
           // Santiago changes at midnight.
           {"America/Santiago", "2024-09-08", "00:30", "2024-09-08T04:30:00Z"},
           {"America/Santiago", "2024-04-06", "23:30", "2024-04-07T02:30:00Z"},
           {"America/Santiago", "2024-07-01", "09:00", "2024-07-01T13:00:00Z"},
           {"Europe/Berlin", "2024-02-30", "09:00", std::nullopt},
           {"Europe/Berlin", "2024-05-06", "+9:30", std::nullopt},
           {"Europe/Berlin", "2024-05-06", "24:00", std::nullopt},
           {"Europe/Berlin", "2024-05-06", "", std::nullopt},
       }) {
    test::ScopedTimeZone tz(c.zone);
    auto got = local_instant_ms(c.date, c.time);
    if (c.utc)
      EXPECT_EQ(got, utc_ms(*c.utc)) << c.zone << " " << c.date << " " << c.time;
    else
      EXPECT_FALSE(got) << c.zone << " " << c.date << " " << c.time;
  }
}

TEST(ReminderTimes, StrictReaderRefusesWhatTheLenientOneLetThrough) {
  // Two digits, a colon and two digits, within the range of a day, and nothing around them. The
  // fixed width matters because slot keys compare as text: "9:30" would sort after "12:00".
  for (const char* t : {"+9:30", "09:+5", " 9:30", "9:30 ", "24:00", "12:60", "0930", "09:30:00"})
    EXPECT_FALSE(strict_hhmm(t)) << t;
  EXPECT_EQ(strict_hhmm("23:59"), "23:59");
  // The quiet-hours check keeps accepting a sign.
  EXPECT_EQ(validate_hhmm("+9:30"), "+9:30");
}

TEST(QuietHours, WindowWithAndWithoutMidnight) {
  struct Case {
    bool enabled;
    const char* start;
    const char* end;
    const char* now;
    bool quiet;
  };
  // The start minute is inside the window and the end minute outside. A start later than the end
  // means the window crosses midnight: 23:30 is past 22:00, and 06:59 is before 07:00. Equal
  // bounds give an empty window, not a whole day, and an unreadable bound such as 25:00 turns the
  // window off.
  for (const auto& c : std::vector<Case>{{true, "22:00", "07:00", "23:30", true},
                                         {true, "22:00", "07:00", "06:59", true},
                                         {true, "22:00", "07:00", "07:00", false},
                                         {true, "22:00", "07:00", "21:59", false},
                                         {true, "12:00", "14:00", "12:00", true},
                                         {true, "12:00", "14:00", "14:00", false},
                                         {true, "08:00", "08:00", "08:00", false},
                                         {true, "25:00", "07:00", "23:30", false},
                                         {true, "+9:00", "10:00", "09:30", true},
                                         {false, "22:00", "07:00", "23:30", false}}) {
    AppSettings s;
    s.dnd_enabled = c.enabled;
    s.dnd_start = c.start;
    s.dnd_end = c.end;
    EXPECT_EQ(quiet_hours_active(s, minutes_of_day(c.now)), c.quiet) << c.start << "-" << c.end << " at " << c.now;
  }
}

TEST(SeriesOccurrence, DailyWeeklyAndMonthlyRules) {
  auto day = [](const char* d) { return *parse_date_days(d); };
  Task monthly = series("2024-01-31", "monthly");
  // A month too short for day 31 uses its last day: April 30, February 29 in 2024, February 28 in
  // 2025. April 29 does not count.
  monthly.repeat_monthday = 31;
  EXPECT_TRUE(series_occurs_on(monthly, day("2024-04-30")));
  EXPECT_FALSE(series_occurs_on(monthly, day("2024-04-29")));
  EXPECT_TRUE(series_occurs_on(monthly, day("2024-02-29")));
  EXPECT_FALSE(series_occurs_on(monthly, day("2023-02-28")));  // before the series starts
  EXPECT_TRUE(series_occurs_on(monthly, day("2025-02-28")));

  Task weekly = series("2024-05-01", "weekly");
  // Weekdays run from 1 for Monday to 7 for Sunday.
  weekly.repeat_weekdays = std::vector<std::int64_t>{1, 7};
  EXPECT_TRUE(series_occurs_on(weekly, day("2024-05-06")));   // Monday
  EXPECT_TRUE(series_occurs_on(weekly, day("2024-05-05")));   // Sunday
  EXPECT_FALSE(series_occurs_on(weekly, day("2024-05-07")));  // Tuesday

  Task daily = series("2024-05-01", "daily");
  EXPECT_TRUE(series_occurs_on(daily, day("2024-05-01")));
  EXPECT_FALSE(series_occurs_on(daily, day("2024-04-30")));
  // The day after the start would match a daily series, so only the unknown type can make this
  // false.
  daily.repeat_type = "yearly";
  EXPECT_FALSE(series_occurs_on(daily, day("2024-05-02")));
}

TEST(SlotNotified, KeysCompareAsTextAndTimestampsCoverEverything) {
  EXPECT_FALSE(is_slot_notified(std::nullopt, "2024-05-01T09:00"));
  EXPECT_TRUE(is_slot_notified("2024-05-01T09:00", "2024-05-01T09:00"));
  EXPECT_FALSE(is_slot_notified("2024-05-01T09:00", "2024-05-01T12:00"));
  // A full timestamp as the mark covers every slot, even one a month later; as plain text it would
  // sort before the key and the slot would fire. Text that is neither form gets no such treatment,
  // as the next line shows.
  EXPECT_TRUE(is_slot_notified("2024-04-01T08:00:00+02:00", "2024-05-01T12:00"));
  EXPECT_FALSE(is_slot_notified("2024-04-30 broken", "2024-05-01T12:00"));
}

TEST(FiringSlots, ASnoozeThatComesDueBringsBackOnlyTheSnoozedSlot) {
  // The instants are small made-up numbers with no relation to the keys, which keeps the cases
  // short: the slots come due at 9, 12 and 18 seconds.
  const std::vector<Slot> slots{
      {"2024-05-06T09:00", 9'000}, {"2024-05-06T12:00", 12'000}, {"2024-05-06T18:00", 18'000}};
  struct Case {
    const char* name;
    // The key of the last fired slot, then the end of the snooze; either may be missing.
    SlotMemory memory;
    std::int64_t now;
    std::vector<size_t> fired;
  };
  // Snooze instants as timestamps of the epoch's first seconds.
  const char* due = "1970-01-01T00:00:10.000Z";      // 10'000 ms
  const char* pending = "1970-01-01T00:00:20.000Z";  // 20'000 ms
  const char* early = "1970-01-01T00:00:05.000Z";    // 5'000 ms
  // With 09:00 marked and the snooze over at 10'000, a pass at 12'500 returns slot 0 for the
  // snooze and slot 1 because it came due at 12'000 unfired; slot 2 waits for 18'000. While a
  // snooze is pending nothing fires: at 19'000 all three are past, yet the list is empty.
  for (const auto& c : std::vector<Case>{
           {"nothing yet", {}, 8'999, {}},
           {"first slot", {}, 9'000, {0}},
           {"overdue slots together", {}, 12'500, {0, 1}},
           {"already fired", {"2024-05-06T09:00", std::nullopt}, 11'000, {}},
           {"snoozed slot only", {"2024-05-06T09:00", due}, 11'000, {0}},
           {"snoozed slot and a slot it held back", {"2024-05-06T09:00", due}, 12'500, {0, 1}},
           {"pending snooze holds every slot", {"2024-05-06T09:00", pending}, 19'000, {}},
           {"no slot named: the latest due one", {std::nullopt, due}, 12'500, {0, 1}},
           {"no slot due yet: nothing", {std::nullopt, early}, 8'000, {}},
       })
    EXPECT_EQ(firing_slots(slots, c.memory, c.now), c.fired) << c.name;
}
