#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vq {
// The text itself when it is a valid "HH:MM" time of day (hour <= 23,
// minute <= 59; each part may carry a leading "+"), else nothing. The
// quiet-hours settings keep this lenient form.
std::optional<std::string> validate_hhmm(std::string_view text);

// The text itself when it is exactly two digits, ":", two digits, with hour
// <= 23 and minute <= 59; else nothing. Reminder and task times use this
// form only: slot keys are compared as text, so "+9:30" or " 9:30" would sort
// and match wrongly.
std::optional<std::string> strict_hhmm(std::string_view text);
}  // namespace vq
