/*
 * Brings task fields into one canonical form and checks date and time text, giving none for text
 * that fails. normalize_task edits the task in place and relies on its order of steps. The repeat
 * rule is settled first and may drop the end date, then the reminders may replace the due time,
 * and the remaining dates are compared last.
 */
#include "tasks/task_validate.hpp"

#include <algorithm>

#include "base/hhmm.hpp"
#include "base/text_trim.hpp"
#include "base/time.hpp"

namespace vq {
namespace {

constexpr size_t kMaxRemindTimes = 5;

void normalize_repeat(Task& t) {
  if (!t.repeat_type) return;
  const std::string& type = *t.repeat_type;
  // A repeat counts from a due date, so an unknown type or a missing date clears the whole rule.
  if ((type != "daily" && type != "weekly" && type != "monthly") || !t.due_date) {
    t.repeat_type.reset();
    t.repeat_weekdays.reset();
    t.repeat_monthday.reset();
    return;
  }
  if (type == "daily") {
    t.repeat_weekdays.reset();
    t.repeat_monthday.reset();
  } else if (type == "weekly") {
    std::vector<std::int64_t> days;
    for (auto d : t.repeat_weekdays.value_or(std::vector<std::int64_t>{}))
      if (d >= 1 && d <= 7) days.push_back(d);
    std::sort(days.begin(), days.end());
    // std::unique removes only neighbouring equals, hence the sort before it: {3, 1, 3, 9} loses 9
    // in the loop and ends as {1, 3}.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    if (days.empty()) {
      t.repeat_type.reset();
      t.repeat_weekdays.reset();
      return;
    }
    t.repeat_weekdays = std::move(days);
    t.repeat_monthday.reset();
  } else {
    if (!t.repeat_monthday || *t.repeat_monthday < 1 || *t.repeat_monthday > 31) {
      t.repeat_monthday.reset();
      t.repeat_type.reset();
    }
    t.repeat_weekdays.reset();
  }
  // Tested again because the monthly branch may have cleared the type; a task that still repeats
  // keeps no end date.
  if (t.repeat_type) t.end_date.reset();
}

void normalize_remind_times(Task& t) {
  std::vector<std::string> times;
  for (const auto& raw : t.remind_times.value_or(std::vector<std::string>{}))
    if (auto v = validate_time(raw)) times.push_back(std::move(*v));
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  // Text order is clock order for HH:MM, so the cut keeps the earliest five.
  if (times.size() > kMaxRemindTimes) times.resize(kMaxRemindTimes);
  if (!t.due_date) {
    t.due_time.reset();
    t.remind_times.reset();
  } else if (times.empty()) {
    t.remind_times.reset();
  } else {
    // The earliest reminder overrides a due time already set; without a valid reminder the due
    // time stays.
    t.due_time = times.front();
    t.remind_times = std::move(times);
  }
}

}  // namespace

std::optional<std::string> validate_date(std::string_view text) {
  auto s = trim_view(text);
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  if (!parse_date_days(s)) return std::nullopt;
  int year = (s[0] - '0') * 1000 + (s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
  if (year < 2000 || year > 2100) return std::nullopt;
  return std::string(s);
}

std::optional<std::string> validate_optional_date(const std::optional<std::string>& text) {
  return text ? validate_date(std::string_view(*text)) : std::nullopt;
}

std::optional<std::string> validate_time(std::string_view text) { return strict_hhmm(trim_view(text)); }

std::optional<std::string> validate_optional_time(const std::optional<std::string>& text) {
  return text ? validate_time(std::string_view(*text)) : std::nullopt;
}

void normalize_task(Task& t) {
  t.priority = std::clamp<std::int64_t>(t.priority, 0, 2);
  if (!is_list_name(t.category)) t.category = "other";
  normalize_repeat(t);
  normalize_remind_times(t);
  // YYYY-MM-DD text compares in date order; an end equal to the due date is kept.
  if (t.due_date && t.end_date && *t.end_date < *t.due_date) t.end_date.reset();
}

}  // namespace vq
