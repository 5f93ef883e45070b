/*
 * Checks the time and id helpers: timestamps, calendar dates counted in days, random UUIDs and
 * Base64. The date and Base64 parsers return an optional, so refused input shows as an empty
 * result. Accepted input is mostly checked by converting it back to text.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "base/ids.hpp"
#include "base/time.hpp"

using namespace vq;

TEST(Timestamp, WrittenAsUtcWithMilliseconds) {
  auto t = parse_timestamp("2026-03-29T02:30:00.5+02:00");
  ASSERT_TRUE(t);
  // 02:30 at two hours ahead of UTC is 00:30 UTC, and the fraction .5 is padded to three digits.
  EXPECT_EQ(format_timestamp(*t), "2026-03-29T00:30:00.500Z");
  EXPECT_TRUE(std::regex_match(now_timestamp(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
}

TEST(Timestamp, ReaderAcceptsRfc3339Only) {
  struct Case {
    const char* text;
    const char* utc;  // nullptr: refused
  };
  // A negative offset is added to reach UTC: 00:00 at -05:30 is 05:30. Extra fraction digits are
  // cut, not rounded up. The refused texts have a day that does not exist, a space for the T, no
  // offset, hour 24 and trailing characters.
  const Case cases[] = {
      {"2024-02-29T23:59:59Z", "2024-02-29T23:59:59.000Z"},
      {"2024-01-01T00:00:00-05:30", "2024-01-01T05:30:00.000Z"},
      {"2024-01-01T00:00:00.123456789+00:00", "2024-01-01T00:00:00.123Z"},
      {"2023-02-29T00:00:00Z", nullptr},
      {"2024-01-01 00:00:00", nullptr},
      {"2024-01-01T00:00:00", nullptr},
      {"2024-01-01T24:00:00Z", nullptr},
      {"2024-01-01T00:00:00Zjunk", nullptr},
  };
  for (const auto& c : cases) {
    auto t = parse_timestamp(c.text);
    if (!c.utc) {
      EXPECT_FALSE(t) << c.text;
    } else {
      ASSERT_TRUE(t) << c.text;
      EXPECT_EQ(format_timestamp(*t), c.utc);
    }
  }
}

TEST(LocalDate, DaysRoundTripAndWeekdays) {
  EXPECT_EQ(parse_date_days("1970-01-01"), 0);
  EXPECT_EQ(weekday_of_days(*parse_date_days("2026-12-14")), 1);  // a Monday
  // 2024 is a leap year, so the day after 29 February is 1 March.
  EXPECT_EQ(format_date_days(*parse_date_days("2024-02-29") + 1), "2024-03-01");
  EXPECT_FALSE(parse_date_days("2025-02-29"));
  EXPECT_FALSE(parse_date_days("2025-2-01"));
}

TEST(Uuid, VersionFourLowerCaseAndUnique) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    auto id = new_uuid();
    // The fixed 4 is the version digit, and [89ab] holds the variant bits.
    ASSERT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(Base64, RoundTripAndRefusal) {
  // The length is given explicitly because the text starts with a NUL, which would end a plain
  // literal at once.
  for (const std::string& s : std::vector<std::string>{"", "a", "ab", "abc", std::string("\0\xff\x10", 3)})
    EXPECT_EQ(base64_decode(base64_encode(s)), s);
  EXPECT_EQ(base64_encode("abc"), "YWJj");
  EXPECT_FALSE(base64_decode("YWJ"));
  EXPECT_FALSE(base64_decode("YW J"));
  // Padding anywhere but at the end, or more than two of it, is not Base64.
  for (const char* bad : {"A=BC", "AB=C", "QQ=A", "====", "A===", "QQ==QUJD", "=QUJ", "YWJj===="})
    EXPECT_FALSE(base64_decode(bad)) << bad;
  // Four characters carry three bytes, less one for each "=": two of them leave one byte, one
  // leaves two.
  EXPECT_EQ(base64_decode("QQ=="), "A");
  EXPECT_EQ(base64_decode("QUI="), "AB");
}
