#pragma once
// The text forms of the two list columns of `tasks`: "09:00,18:30" and "1,3,5".
// Reading drops unusable pieces instead of failing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vq {

// NULL gives none; "" gives an empty list; pieces that are not valid times
// are dropped, the rest kept trimmed and in stored order.
std::optional<std::vector<std::string>> split_remind_times(const std::optional<std::string>& column);
// NULL gives none; pieces that are not integers from 1 to 7 are dropped.
std::optional<std::vector<std::int64_t>> split_weekdays(const std::optional<std::string>& column);

std::string join_remind_times(const std::vector<std::string>& times);
std::string join_weekdays(const std::vector<std::int64_t>& days);

}  // namespace vq
