#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vq {
// The text itself when it is a valid "HH:MM" time of day (hour <= 23,
// minute <= 59; each part may carry a leading "+"), else nothing.
std::optional<std::string> validate_hhmm(std::string_view text);
}  // namespace vq
