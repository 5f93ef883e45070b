/*
 * Decides on which days a repeating task falls and which of its occurrences a given day shows. The
 * rule works on day counts since the epoch, so text dates are parsed first, and one that fails to
 * parse has no occurrence. Exception rows are then laid over the rule: a row can hide its day,
 * move it, or replace its reminder settings.
 */
#include "tasks/occurrence_rule.hpp"

#include <algorithm>
#include <chrono>

#include "base/time.hpp"
#include "tasks/reminder_slots.hpp"

namespace vq {

bool is_series(const Task& task) {
  if (!task.due_date || !task.repeat_type) return false;
  const std::string& type = *task.repeat_type;
  return type == "daily" || type == "weekly" || type == "monthly";
}

bool series_occurs_on(const Task& task, long day) {
  if (!is_series(task)) return false;
  auto start = parse_date_days(*task.due_date);
  if (!start || day < *start) return false;
  const std::string& type = *task.repeat_type;
  if (type == "daily") return true;
  if (type == "weekly") {
    if (!task.repeat_weekdays) return false;
    int wd = weekday_of_days(day);
    // Weekdays are stored with Sunday as 7, but weekday_of_days gives it as 0.
    std::int64_t iso = wd == 0 ? 7 : wd;
    return std::find(task.repeat_weekdays->begin(), task.repeat_weekdays->end(), iso) != task.repeat_weekdays->end();
  }
  if (!task.repeat_monthday) return false;
  using namespace std::chrono;
  year_month_day ymd{sys_days{days{day}}};
  auto last = year_month_day_last{ymd.year(), month_day_last{ymd.month()}};
  std::int64_t month_length = static_cast<unsigned>(last.day());
  // A stored day 31 gives 30 in April and 28 in a common February. A value below 1 matches no day.
  std::int64_t wanted = std::min(*task.repeat_monthday, month_length);
  return static_cast<std::int64_t>(static_cast<unsigned>(ymd.day())) == wanted;
}

bool series_occurs_on(const Task& task, std::string_view date) {
  auto day = parse_date_days(date);
  return day && series_occurs_on(task, *day);
}

std::optional<std::string> moved_target(const TaskException& row) {
  if (!row.moved_to || *row.moved_to == row.date || !parse_date_days(*row.moved_to)) return std::nullopt;
  return row.moved_to;
}

bool Occurrence::remind_enabled(const Task& series) const {
  return row && row->remind_enabled ? *row->remind_enabled : series.remind_enabled;
}

std::vector<std::string> Occurrence::times(const Task& series) const {
  if (row && row->due_time) {
    if (row->due_time->empty()) return {};
    return {*row->due_time};
  }
  return effective_remind_times(series);
}

std::vector<Occurrence> occurrences_shown_on(const Task& series, const std::string& date, const ExceptionLookup& row_of,
                                             const std::vector<TaskException>& moved_onto) {
  std::vector<Occurrence> shown;
  if (series_occurs_on(series, date)) {
    auto row = row_of(date);
    if (!row || (!row->is_skipped && !moved_target(*row))) shown.push_back(Occurrence{date, std::move(row)});
  }
  for (const auto& row : moved_onto) {
    // A row moved to its own date has no moved_target, so it fails this test and is not shown a
    // second time after the block above.
    if (row.is_skipped || moved_target(row) != date || !series_occurs_on(series, row.date)) continue;
    shown.push_back(Occurrence{row.date, row});
  }
  return shown;
}

}  // namespace vq
