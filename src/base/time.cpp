/*
 * Converts between instants, UTC timestamp text, local text and day counts. Parsers check the
 * shape at fixed positions first, then let the calendar types reject dates that don't exist, and
 * answer nullopt for either failure. Only the local_ functions and today_local depend on the time
 * zone.
 */
#include "base/time.hpp"

#include <fmt/format.h>

#include <cctype>
#include <ctime>

namespace vq {
namespace {

using namespace std::chrono;

bool digits(std::string_view s, size_t pos, size_t n) {
  if (pos + n > s.size()) return false;
  for (size_t i = pos; i < pos + n; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// Does no checking of its own: digits() must have accepted the same range first.
int num(std::string_view s, size_t pos, size_t n) {
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

std::tm local_tm(SysTime t) {
  std::time_t tt = system_clock::to_time_t(t);
  std::tm tm{};
  // Fills the caller's own struct, where localtime would share one buffer between threads.
  localtime_r(&tt, &tm);
  return tm;
}

}  // namespace

std::string format_timestamp(SysTime t) {
  auto ms = time_point_cast<milliseconds>(t);
  // Whole days give the date and the remainder the time of day; floor keeps that remainder from
  // going negative before 1970.
  auto days = floor<std::chrono::days>(ms);
  year_month_day ymd{days};
  hh_mm_ss hms{ms - days};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", int(ymd.year()), unsigned(ymd.month()),
                     unsigned(ymd.day()), hms.hours().count(), hms.minutes().count(), hms.seconds().count(),
                     hms.subseconds().count());
}

std::string now_timestamp() { return format_timestamp(system_clock::now()); }

std::optional<SysTime> parse_timestamp(std::string_view s) {
  // YYYY-MM-DDTHH:MM:SS[.frac](Z|±HH:MM)
  if (s.size() < 20 || !digits(s, 0, 4) || s[4] != '-' || !digits(s, 5, 2) || s[7] != '-' || !digits(s, 8, 2))
    return std::nullopt;
  // The shortest accepted form, ending in "Z", has 20 characters, so the fixed positions up to 18
  // need no further bounds checks.
  char sep = s[10];
  if (sep != 'T' && sep != 't' && sep != ' ') return std::nullopt;
  if (!digits(s, 11, 2) || s[13] != ':' || !digits(s, 14, 2) || s[16] != ':' || !digits(s, 17, 2)) return std::nullopt;
  year_month_day ymd{year{num(s, 0, 4)}, month{unsigned(num(s, 5, 2))}, day{unsigned(num(s, 8, 2))}};
  int hh = num(s, 11, 2), mi = num(s, 14, 2), ss = num(s, 17, 2);
  // A leap second's 60 is accepted and rolls into the next minute when the parts are added up.
  if (!ymd.ok() || hh > 23 || mi > 59 || ss > 60) return std::nullopt;
  size_t pos = 19;
  nanoseconds frac{0};
  if (pos < s.size() && s[pos] == '.') {
    size_t start = ++pos;
    // The first digit is worth 100,000,000 ns, so ".25" gives 200,000,000 + 50,000,000. From the
    // tenth digit on the scale is 0: digits are still consumed but add nothing.
    long long scale = 100000000, value = 0;
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
      if (scale > 0) value += (s[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    if (pos == start) return std::nullopt;
    frac = nanoseconds{value};
  }
  if (pos >= s.size()) return std::nullopt;
  minutes offset{0};
  if (s[pos] == 'Z' || s[pos] == 'z') {
    ++pos;
  } else if (s[pos] == '+' || s[pos] == '-') {
    if (!digits(s, pos + 1, 2) || pos + 3 >= s.size() || s[pos + 3] != ':' || !digits(s, pos + 4, 2))
      return std::nullopt;
    int oh = num(s, pos + 1, 2), om = num(s, pos + 4, 2);
    if (oh > 23 || om > 59) return std::nullopt;
    offset = minutes{oh * 60 + om} * (s[pos] == '-' ? -1 : 1);
    pos += 6;
  } else {
    return std::nullopt;
  }
  if (pos != s.size()) return std::nullopt;
  // The offset is subtracted to reach UTC: 10:00+08:00 becomes 02:00Z, and 01:00+08:00 falls on
  // the previous day.
  auto tp = sys_days{ymd} + hours{hh} + minutes{mi} + seconds{ss} - offset;
  return time_point_cast<SysTime::duration>(tp + frac);
}

std::string local_date(SysTime t) {
  auto tm = local_tm(t);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
  return fmt::format("{:04}-{:02}-{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::string local_hhmm(SysTime t) {
  auto tm = local_tm(t);
  return fmt::format("{:02}:{:02}", tm.tm_hour, tm.tm_min);
}

std::string today_local() { return local_date(system_clock::now()); }

std::optional<long> parse_date_days(std::string_view s) {
  if (s.size() != 10 || !digits(s, 0, 4) || s[4] != '-' || !digits(s, 5, 2) || s[7] != '-' || !digits(s, 8, 2))
    return std::nullopt;
  year_month_day ymd{year{num(s, 0, 4)}, month{unsigned(num(s, 5, 2))}, day{unsigned(num(s, 8, 2))}};
  // Well-formed text can still name no real day, such as 2023-02-29.
  if (!ymd.ok()) return std::nullopt;
  // 1970-01-01 is 0 and 1970-01-02 is 1; earlier dates are negative.
  return static_cast<long>(sys_days{ymd}.time_since_epoch().count());
}

std::string format_date_days(long d) {
  year_month_day ymd{sys_days{days{d}}};
  return fmt::format("{:04}-{:02}-{:02}", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
}

// Day 0 was a Thursday, so it gives 4.
int weekday_of_days(long d) { return static_cast<int>(weekday{sys_days{days{d}}}.c_encoding()); }

}  // namespace vq
