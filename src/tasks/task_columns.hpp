#pragma once
// The text forms of the two list columns of `tasks`: "09:00,18:30" and "1,3,5",
// and the column forms that read and write them (base/record_sql.hpp).
// Reading drops unusable pieces instead of failing.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/row_reader.hpp"

namespace vq {

// NULL gives none; "" gives an empty list; pieces that are not valid times
// are dropped, the rest kept trimmed and in stored order.
std::optional<std::vector<std::string>> split_remind_times(const std::optional<std::string>& column);
// NULL gives none; pieces that are not integers from 1 to 7 are dropped.
std::optional<std::vector<std::int64_t>> split_weekdays(const std::optional<std::string>& column);

std::string join_remind_times(const std::vector<std::string>& times);
std::string join_weekdays(const std::vector<std::int64_t>& days);

// "09:00,18:30" in the column, a list of times in the record.
struct RemindTimesColumn {
  static std::optional<std::vector<std::string>> read(RowReader& r, int col, const char* name) {
    return split_remind_times(r.opt_text(col, name));
  }
  static std::optional<std::string> to_sql(const std::optional<std::vector<std::string>>& times) {
    if (!times) return std::nullopt;
    return join_remind_times(*times);
  }
};

// "1,3,5" in the column, a list of weekdays in the record.
struct WeekdaysColumn {
  static std::optional<std::vector<std::int64_t>> read(RowReader& r, int col, const char* name) {
    return split_weekdays(r.opt_text(col, name));
  }
  static std::optional<std::string> to_sql(const std::optional<std::vector<std::int64_t>>& days) {
    if (!days) return std::nullopt;
    return join_weekdays(*days);
  }
};

// Read back within 0..2 whatever was stored.
struct PriorityColumn {
  static std::int64_t read(RowReader& r, int col, const char* name) {
    return std::clamp<std::int64_t>(r.integer(col, name), 0, 2);
  }
  static std::int64_t to_sql(std::int64_t priority) { return priority; }
};

}  // namespace vq
