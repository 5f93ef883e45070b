/*
 * Pins down the date and time validators, the trimming helpers and normalize_task. The validators
 * return the trimmed text or nothing, while normalize_task edits a task in place and drops or
 * clamps what does not fit instead of reporting an error. Most of its rules hang on the due date:
 * without one, the time, the reminders and the repeat type are removed, so most cases start from a
 * dated task.
 */
#include <gtest/gtest.h>

#include "base/text_trim.hpp"
#include "tasks/task_validate.hpp"

using namespace vq;

namespace {

// Gives the rule under test a date to work with; on an undated task the repeat type would vanish
// for that reason alone.
Task dated(const char* due = "2024-05-06") {
  Task t;
  t.due_date = due;
  return t;
}

}  // namespace

TEST(ValidateDate, AcceptsRealDatesOfTheYears2000To2100) {
  struct Case {
    const char* in;
    std::optional<std::string> out;
  };
  // Both end years are included. Month and day need two digits, and the day has to exist: February
  // 29 passes in 2024 but not in 2023.
  for (const auto& c : std::vector<Case>{{"2000-01-01", "2000-01-01"},
                                         {"2100-12-31", "2100-12-31"},
                                         {" 2024-05-01\xE3\x80\x80", "2024-05-01"},  // ideographic space
                                         {"1999-12-31", std::nullopt},
                                         {"2101-01-01", std::nullopt},
                                         {"2024-5-01", std::nullopt},
                                         {"2024/05/01", std::nullopt},
                                         {"2023-02-29", std::nullopt},
                                         {"2024-04-31", std::nullopt},
                                         {"2024-02-29", "2024-02-29"}})
    EXPECT_EQ(validate_date(c.in), c.out) << c.in;
}

TEST(ValidateTime, AcceptsHoursToTwentyThreeAndMinutesToFiftyNine) {
  struct Case {
    const char* in;
    std::optional<std::string> out;
  };
  // "+9:30", "09:+5" and "0 :30" have the right length and a colon in the right place, so only a
  // digit check at each position rejects them.
  for (const auto& c : std::vector<Case>{{"00:00", "00:00"},
                                         {" 23:59 ", "23:59"},
                                         {"+9:30", std::nullopt},
                                         {"+09:30", std::nullopt},
                                         {"09:+5", std::nullopt},
                                         {"0 :30", std::nullopt},
                                         {"24:00", std::nullopt},
                                         {"12:60", std::nullopt},
                                         {"9:30", std::nullopt},
                                         {"0930", std::nullopt}})
    EXPECT_EQ(validate_time(c.in), c.out) << c.in;
}

TEST(TrimText, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  // The first two bytes are a no-break space. The blank between a and b stays.
  EXPECT_EQ(trim_text("\xC2\xA0\t a b \xE3\x80\x80\n"), "a b");
  EXPECT_EQ(trim_text("中文"), "中文");
  EXPECT_TRUE(is_blank(" \xE2\x80\x83 "));
}

TEST(NormalizeTask, PriorityAndList) {
  Task t;
  t.priority = 7;
  t.category = "Work";
  normalize_task(t);
  EXPECT_EQ(t.priority, 2);
  EXPECT_EQ(t.category, "other");
  t.priority = -3;
  // The list name is compared as it stands, without trimming, so the leading space makes it
  // unknown and it becomes "other".
  t.category = " work";
  normalize_task(t);
  EXPECT_EQ(t.priority, 0);
  EXPECT_EQ(t.category, "other");
  t.category = "personal";
  normalize_task(t);
  EXPECT_EQ(t.category, "personal");
}

TEST(NormalizeTask, RepeatRules) {
  auto weekly = dated();
  weekly.repeat_type = "weekly";
  // 9 and 0 are out of range, the second 3 is a duplicate, and the rest is sorted, which leaves 3
  // and 7.
  weekly.repeat_weekdays = std::vector<std::int64_t>{7, 3, 3, 9, 0};
  weekly.repeat_monthday = 4;
  weekly.end_date = "2024-06-01";
  normalize_task(weekly);
  EXPECT_EQ(weekly.repeat_weekdays, (std::vector<std::int64_t>{3, 7}));
  EXPECT_FALSE(weekly.repeat_monthday);
  EXPECT_FALSE(weekly.end_date) << "a series has no end";

  auto no_days = dated();
  no_days.repeat_type = "weekly";
  // No valid day is left, and a weekly series without days cannot repeat, so the repeat type goes
  // too.
  no_days.repeat_weekdays = std::vector<std::int64_t>{0, 8};
  normalize_task(no_days);
  EXPECT_FALSE(no_days.repeat_type);
  EXPECT_FALSE(no_days.repeat_weekdays);

  // Day 0, day 32 and no day at all each end a monthly series.
  for (std::optional<std::int64_t> day :
       {std::optional<std::int64_t>(0), std::optional<std::int64_t>(32), std::optional<std::int64_t>()}) {
    auto monthly = dated();
    monthly.repeat_type = "monthly";
    monthly.repeat_monthday = day;
    normalize_task(monthly);
    EXPECT_FALSE(monthly.repeat_type);
    EXPECT_FALSE(monthly.repeat_monthday);
  }
  auto the31st = dated();
  the31st.repeat_type = "monthly";
  // 31 is kept although some months are shorter. The weekdays are dropped because they belong to
  // weekly series.
  the31st.repeat_monthday = 31;
  the31st.repeat_weekdays = std::vector<std::int64_t>{1};
  normalize_task(the31st);
  EXPECT_EQ(the31st.repeat_monthday, 31);
  EXPECT_FALSE(the31st.repeat_weekdays);

  Task undated;
  undated.repeat_type = "daily";
  normalize_task(undated);
  EXPECT_FALSE(undated.repeat_type);

  auto capital = dated();
  capital.repeat_type = "Daily";
  normalize_task(capital);
  EXPECT_FALSE(capital.repeat_type);

  // Without a repeat type the lists stay as sent.
  auto one_off = dated();
  one_off.repeat_weekdays = std::vector<std::int64_t>{9};
  one_off.repeat_monthday = 40;
  normalize_task(one_off);
  EXPECT_EQ(one_off.repeat_weekdays, (std::vector<std::int64_t>{9}));
  EXPECT_EQ(one_off.repeat_monthday, 40);
}

TEST(NormalizeTask, SpanEndingBeforeItStartsLosesItsEnd) {
  auto t = dated("2024-05-06");
  t.end_date = "2024-05-04";
  normalize_task(t);
  EXPECT_FALSE(t.end_date);
  // An end on the start day is still valid; only an earlier one is dropped.
  t.end_date = "2024-05-06";
  normalize_task(t);
  EXPECT_EQ(t.end_date, "2024-05-06");
}

TEST(NormalizeTask, RemindTimesAreCleanedSortedAndCut) {
  auto t = dated();
  // "9:00", "25:00" and "+6:00" are invalid, and " 09:00 " trims to a duplicate. Six times remain;
  // they are sorted and then cut to five, so 18:00, the latest, is lost although it was sent
  // first.
  t.remind_times = std::vector<std::string>{"18:00", " 09:00 ", "9:00",  "09:00", "25:00",
                                            "+6:00", "07:30",   "08:00", "10:00", "11:00"};
  normalize_task(t);
  EXPECT_EQ(t.remind_times, (std::vector<std::string>{"07:30", "08:00", "09:00", "10:00", "11:00"}));
  EXPECT_EQ(t.due_time, "07:30");

  Task undated;
  undated.remind_times = std::vector<std::string>{"09:00"};
  undated.due_time = "09:00";
  normalize_task(undated);
  EXPECT_FALSE(undated.remind_times);
  EXPECT_FALSE(undated.due_time);

  auto time_only = dated();
  time_only.due_time = "14:00";
  // With no valid reminder the list becomes absent rather than empty, and the due time that was
  // sent stays.
  time_only.remind_times = std::vector<std::string>{"bad"};
  normalize_task(time_only);
  EXPECT_EQ(time_only.due_time, "14:00");
  EXPECT_FALSE(time_only.remind_times);
}
