#pragma once
// The store's tests of dates and times of day, and the canonical form every
// task takes right before it is written.
#include <optional>
#include <string>
#include <string_view>

#include "tasks/task_records.hpp"

namespace vq {

// The trimmed text when it is a real "YYYY-MM-DD" date of the years 2000 to 2100.
std::optional<std::string> validate_date(std::string_view text);
// None for none.
std::optional<std::string> validate_optional_date(const std::optional<std::string>& text);
// The trimmed text when it is "HH:MM" with hour <= 23 and minute <= 59.
std::optional<std::string> validate_time(std::string_view text);
std::optional<std::string> validate_optional_time(const std::optional<std::string>& text);

// Priority 0..2, a known list, a consistent repeat rule, sorted distinct
// reminder times (at most five) and a span that does not end before it starts.
void normalize_task(Task& task);

}  // namespace vq
