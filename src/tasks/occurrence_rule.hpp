#pragma once
// Where a series has occurrences and on which day each one shows. The pages
// unfold series by the same rule (web/src/model/occurrences.ts); both are held
// to the cases in tests/data/recurrence_cases.json.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tasks/task_records.hpp"

namespace vq {

// A dated task with one of the three repeat types. Any other stored type, or a
// type without a start date, reads as a one-off task: the form the task store
// would have written.
bool is_series(const Task& task);

// Whether the series has an occurrence on `day` (days since the epoch): daily
// always; weekly on its weekdays (1 = Monday .. 7 = Sunday); monthly on its
// day of the month, or the month's last day when the month is shorter. Never
// before the series starts, and never for a task that is not a series.
bool series_occurs_on(const Task& task, long day);
bool series_occurs_on(const Task& task, std::string_view date);

// The day an occurrence was moved to: `moved_to` when it is a real
// "YYYY-MM-DD" date other than the occurrence's own. Anything else ("", a
// malformed date, the own date) leaves it where the series puts it.
std::optional<std::string> moved_target(const TaskException& row);

// One occurrence of a series, with its exception row when it has one.
struct Occurrence {
  std::string own_date;
  std::optional<TaskException> row;

  bool done() const { return row && row->is_done; }
  bool remind_enabled(const Task& series) const;
  // The row's own time alone; none when the row says "no time"; else the series' reminder times.
  std::vector<std::string> times(const Task& series) const;
};

// Reads the exception row of one own date of the series, if there is one.
using ExceptionLookup = std::function<std::optional<TaskException>(const std::string& own_date)>;

// The occurrences shown on `date`: the series' own occurrence of that date
// unless it was moved away, then those moved onto it whose own date is an
// occurrence of the current rule (a row left from an older rule carries
// nothing). Skipped occurrences are not shown; done ones are. `moved_onto` are
// the series' rows whose `moved_to` is `date`; the lookup is asked only when
// the rule falls on `date`.
std::vector<Occurrence> occurrences_shown_on(const Task& series, const std::string& date, const ExceptionLookup& row_of,
                                             const std::vector<TaskException>& moved_onto);

}  // namespace vq
