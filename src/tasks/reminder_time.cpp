/*
 * Places local dates and clock times on the UTC time line in milliseconds, and tells whether a
 * minute of the day lies in quiet hours. A local time is first counted as if it were UTC, then
 * corrected by a zone offset that is accepted only if it holds at the resulting instant. A date or
 * time that cannot be placed gives none.
 */
#include "tasks/reminder_time.hpp"

#include <charconv>
#include <ctime>

#include "base/hhmm.hpp"

namespace vq {
namespace {

constexpr std::int64_t kDaySeconds = 86400;
constexpr int kSkippedHourRetries = 4;

// Offset from UTC in seconds of the system time zone at an instant.
long utc_offset_at(std::int64_t epoch_seconds) {
  std::time_t t = static_cast<std::time_t>(epoch_seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_gmtoff;
}

struct Resolved {
  int count = 0;
  std::int64_t earliest = 0;
};

// Every instant whose local wall-clock reading is `wall` (local seconds
// counted as if they were UTC). The offsets a day either side cover any real
// zone's single transition around that time.
Resolved resolve_wall_clock(std::int64_t wall) {
  Resolved r;
  long offsets[2] = {utc_offset_at(wall - kDaySeconds), utc_offset_at(wall + kDaySeconds)};
  for (int i = 0; i < 2; ++i) {
    // Equal offsets would count one instant twice, and the retries in local_instant_ms accept only
    // a count of 1.
    if (i == 1 && offsets[1] == offsets[0]) break;
    std::int64_t candidate = wall - offsets[i];
    // If clocks go from +1 to +2 hours at 02:00, a wall time of 02:30 yields 01:30 UTC, where +2
    // holds, and 00:30 UTC, where +1 holds: neither fits, so the count stays 0.
    if (utc_offset_at(candidate) != offsets[i]) continue;
    if (r.count == 0 || candidate < r.earliest) r.earliest = candidate;
    ++r.count;
  }
  return r;
}

std::optional<unsigned> unsigned_piece(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  unsigned v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::int64_t to_epoch_ms(SysTime t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

std::optional<std::int64_t> parse_timestamp_ms(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto t = parse_timestamp(*text);
  if (!t) return std::nullopt;
  return to_epoch_ms(*t);
}

std::optional<std::int64_t> local_instant_ms(std::string_view date, std::string_view time) {
  auto days = parse_date_days(date);
  if (!days || !strict_hhmm(time)) return std::nullopt;
  int hour = (time[0] - '0') * 10 + (time[1] - '0');
  int minute = (time[3] - '0') * 10 + (time[4] - '0');
  std::int64_t wall = *days * kDaySeconds + hour * 3600 + minute * 60;
  Resolved r = resolve_wall_clock(wall);
  // A time that occurs twice when clocks go back takes the first of the two.
  if (r.count >= 1) return r.earliest * 1000;
  for (int i = 0; i < kSkippedHourRetries; ++i) {
    // A skipped 02:30 is tried as 03:30, then 04:30, up to four hours on.
    wall += 3600;
    r = resolve_wall_clock(wall);
    if (r.count == 1) return r.earliest * 1000;
  }
  return std::nullopt;
}

int minutes_of_day(std::string_view text) {
  size_t colon = text.find(':');
  auto hours = unsigned_piece(text.substr(0, colon));
  std::optional<unsigned> minutes;
  if (colon != std::string_view::npos) {
    std::string_view rest = text.substr(colon + 1);
    // Seconds are cut off: "08:15:30" gives 8 * 60 + 15 = 495.
    minutes = unsigned_piece(rest.substr(0, rest.find(':')));
  }
  return static_cast<int>(hours.value_or(0) * 60 + minutes.value_or(0));
}

bool quiet_hours_active(const AppSettings& s, int now_minutes) {
  if (!s.dnd_enabled || !validate_hhmm(s.dnd_start) || !validate_hhmm(s.dnd_end)) return false;
  int start = minutes_of_day(s.dnd_start);
  int end = minutes_of_day(s.dnd_end);
  if (start == end) return false;
  if (start < end) return start <= now_minutes && now_minutes < end;
  // The span passes midnight: 22:00 to 07:00 is 1320 to 420, so 1380 and 419 are quiet and 420 is
  // not.
  return now_minutes >= start || now_minutes < end;
}

}  // namespace vq
