#pragma once
// Timestamps, local dates and times of day.
// Stored timestamps: UTC RFC 3339 with milliseconds and "Z"; readers accept any
// RFC 3339 text with an offset. Dates "YYYY-MM-DD" and times "HH:MM" are local.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vq {

using SysTime = std::chrono::system_clock::time_point;

std::string format_timestamp(SysTime t);
std::string now_timestamp();
std::optional<SysTime> parse_timestamp(std::string_view text);

// Local calendar date and time of day of an instant (honours TZ).
std::string local_date(SysTime t);
std::string local_hhmm(SysTime t);
std::string today_local();

// Days since 1970-01-01 of a "YYYY-MM-DD" text that names a real date.
std::optional<long> parse_date_days(std::string_view text);
std::string format_date_days(long days);
// 0 = Sunday .. 6 = Saturday.
int weekday_of_days(long days);

}  // namespace vq
