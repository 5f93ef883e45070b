#pragma once
// Clock arithmetic of the reminder scan: local dates and times of day turned
// into instants in the system time zone (TZ), and the quiet-hours window.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/time.hpp"
#include "settings/settings_record.hpp"

namespace vq {

// Milliseconds since the epoch.
std::int64_t to_epoch_ms(SysTime t);
// The instant of an RFC 3339 timestamp; none when absent or unreadable.
std::optional<std::int64_t> parse_timestamp_ms(const std::optional<std::string>& text);

// The instant of a local "YYYY-MM-DD" date and strict "HH:MM" time. A time
// repeated when clocks go back takes its first instant; a time skipped when
// clocks go forward moves one hour later (at most four times). None when the
// date or time does not parse.
std::optional<std::int64_t> local_instant_ms(std::string_view date, std::string_view time);

// Hours x 60 + minutes of an "H:M" text; a missing or unreadable part counts 0.
int minutes_of_day(std::string_view text);

// Quiet hours at `now_minutes` (local minutes since midnight): the setting is
// on, both ends are valid times and the window holds the time. Equal ends
// mean never; a start after the end crosses midnight.
bool quiet_hours_active(const AppSettings& settings, int now_minutes);

}  // namespace vq
