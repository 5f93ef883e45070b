// The shared table of recurring-task cases (tests/data/recurrence_cases.json),
// which the pages' tests run too: the series and its exception rows are
// stored as they stand, then the host's occurrences of each date and the
// slots each reminder scan fires must be the table's.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "app/schema.hpp"
#include "base/json.hpp"
#include "base/time.hpp"
#include "support/temp_dir.hpp"
#include "support/time_zone.hpp"
#include "tasks/exception_store.hpp"
#include "tasks/occurrence_rule.hpp"
#include "tasks/reminder_scan.hpp"
#include "tasks/task_store.hpp"

using namespace vq;

namespace {

// Throws instead of using a test assertion, because cases() also calls it while the parameters are
// collected, when no test is running.
Json load_table() {
  std::ifstream in(VELQUIST_TEST_DATA_DIR "/recurrence_cases.json");
  std::stringstream text;
  text << in.rdbuf();
  auto table = parse_json(text.str());
  if (!table) throw std::runtime_error("recurrence_cases.json: " + table.error());
  return *table;
}

// One row of the table; a failure names the case rather than printing it whole.
struct Case {
  Json row;
  const Json& at(const char* key) const { return row.at(key); }
  friend void PrintTo(const Case& c, std::ostream* out) { *out << c.row.at("name").get<std::string>(); }
};

std::vector<Case> cases() {
  // Parsed once and kept; each Case then holds its own copy of its row.
  static const Json table = load_table();
  std::vector<Case> out;
  for (const auto& row : table.at("cases")) out.push_back(Case{row});
  return out;
}

// A row as it would stand in the table: lists in their column form, flags as 0 or 1.
void insert_row(Database& db, const std::string& table, Json row) {
  // Builds the column list and numbered parameters side by side: a row with id and title gives
  // "id, title" and "?1, ?2". The second loop walks the same object in the same order, so the nth
  // value lands in the nth column.
  std::string columns;
  std::string params;
  int n = 0;
  for (const auto& [key, value] : row.items()) {
    columns += (n ? ", " : "") + key;
    params += (n ? ", ?" : "?") + std::to_string(n + 1);
    ++n;
  }
  auto st = db.prepare(fmt::format("INSERT INTO {} ({}) VALUES ({})", table, columns, params));
  ASSERT_TRUE(st) << st.error();
  n = 0;
  for (const auto& [key, value] : row.items()) {
    ++n;
    // Lists become comma-separated text: ["07:30","09:00"] is stored as "07:30,09:00" and [1,3] as
    // "1,3". Strings are taken without their JSON quotes, which dump() would add.
    if (value.is_array()) {
      std::string joined;
      for (const auto& item : value)
        joined += (joined.empty() ? "" : ",") + (item.is_string() ? item.get<std::string>() : item.dump());
      st->bind(n, joined);
    } else if (value.is_string()) {
      st->bind(n, value.get<std::string>());
    } else if (value.is_boolean()) {
      st->bind(n, value.get<bool>());
    } else if (value.is_number_integer()) {
      st->bind(n, value.get<std::int64_t>());
    } else {
      // Whatever is left is bound as null, so a fraction in the table would be lost here without
      // an error.
      st->bind(n, nullptr);
    }
  }
  ASSERT_TRUE(st->run()) << table << ": " << db.errmsg();
}

// Orders by the dumped text, so two lists compare equal whatever order they were made in.
// Duplicates stay, so an occurrence listed twice still fails.
std::vector<Json> sorted(std::vector<Json> list) {
  std::sort(list.begin(), list.end(), [](const Json& a, const Json& b) { return a.dump() < b.dump(); });
  return list;
}

// Every case gets a new database in its own directory and runs in the time zone the case names.
class RecurrenceCases : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case& c = GetParam();
    // Set before the rows are stored and the rules run, because local dates and scan times depend
    // on the zone.
    zone_ = std::make_unique<test::ScopedTimeZone>(c.at("zone").get<std::string>());
    auto db = open_database(dir_.path() / "data.db");
    ASSERT_TRUE(db) << db.error();
    db_ = std::make_unique<Database>(std::move(db).value());
    ASSERT_TRUE(prepare_schema(*db_));
    Json series = {{"id", "series"}, {"title", "series"}, {"created_at", "2024-01-01T00:00:00.000Z"}};
    // The case's fields replace the defaults above, so a case need only give what matters to it.
    // The exception rows get their task_id the same way.
    series.update(c.at("series"));
    insert_row(*db_, "tasks", series);
    for (const auto& e : c.at("exceptions")) {
      Json row = {{"task_id", "series"}};
      row.update(e);
      insert_row(*db_, "task_exceptions", row);
    }
  }

  // Members are destroyed in reverse order: the database closes first, then the zone object goes,
  // and the directory last.
  test::TempDir dir_;
  std::unique_ptr<test::ScopedTimeZone> zone_;
  std::unique_ptr<Database> db_;
};

// The pages also list tasks that are no series; the host has occurrences only.
TEST_P(RecurrenceCases, OccurrencesShownOnEachDate) {
  const Case& c = GetParam();
  auto task = load_task(*db_, "series");
  ASSERT_TRUE(task);
  auto loaded = load_exceptions(*db_);
  ASSERT_TRUE(loaded) << loaded.error();
  const auto& rows = *loaded;
  // Finds the exception by the occurrence's own date, not by the date it was moved to.
  auto row_of = [&](const std::string& date) -> std::optional<TaskException> {
    for (const auto& r : rows)
      if (r.date == date) return r;
    return std::nullopt;
  };
  std::vector<Json> shown;
  // Works on day numbers, so stepping over a month or year end is plain counting. The last day is
  // included.
  const long last = *parse_date_days(c.at("to").get<std::string>());
  for (long day = *parse_date_days(c.at("from").get<std::string>()); day <= last; ++day) {
    const std::string date = format_date_days(day);
    // The rule needs both views of a date: the row for the occurrence that belongs to it, through
    // row_of, and the rows of occurrences moved onto it from elsewhere.
    std::vector<TaskException> moved_onto;
    for (const auto& r : rows)
      if (r.moved_to == date) moved_onto.push_back(r);
    for (const auto& o : occurrences_shown_on(*task, date, row_of, moved_onto))
      shown.push_back({{"on", date}, {"own", o.own_date}, {"times", o.times(*task)}, {"done", o.done()}});
  }
  std::vector<Json> expected;
  for (const auto& entry : c.at("shown"))
    if (!entry.at("own").is_null()) expected.push_back(entry);
  EXPECT_EQ(sorted(shown), sorted(expected));
}

TEST_P(RecurrenceCases, ScansFireTheListedSlots) {
  // All scans of a case use the same database in the table's order, so whatever one scan stores is
  // there for the next.
  for (const auto& scan : GetParam().at("scans")) {
    const std::string at = scan.at("at").get<std::string>();
    SCOPED_TRACE(at);
    auto now = parse_timestamp(at);
    ASSERT_TRUE(now);
    // Guards the table itself: a stamp of 00:30 written one hour ahead of the zone would fall on
    // the previous local day and fail here. Only the date is compared.
    ASSERT_EQ(local_date(*now), at.substr(0, 10)) << "the offset is not the zone's";
    std::vector<Json> fired;
    for (const auto& f : fire_due_slots(*db_, *now))
      fired.push_back({{"slot", f.task.notified_at.value_or("")}, {"on", f.task.due_date.value_or("")}});
    std::vector<Json> expected(scan.at("fires").begin(), scan.at("fires").end());
    EXPECT_EQ(sorted(fired), sorted(expected));
  }
}

// Random series, made the same way by the pages' tests (same generator, same
// seed): the occurrences both sides list over two years must hash to the
// figure the table records.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint32_t seed) : state_(seed) {}
  // Returns 0 to n - 1, so n must not be 0. The arithmetic relies on unsigned 32-bit wrap-around;
  // a wider type would give other numbers and so another digest.
  std::uint32_t pick(std::uint32_t n) {
    state_ += 0x6D2B79F5u;
    std::uint32_t t = state_;
    t = (t ^ (t >> 15)) * (t | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    return (t ^ (t >> 14)) % n;
  }

 private:
  std::uint32_t state_;
};

// The rows hold at most one exception per date, as row_of returns the first match only.
struct RandomSeries {
  Task task;
  std::vector<TaskException> rows;
};

// The order and number of pick() calls are part of the recorded result. One call added, dropped or
// swapped shifts every later value and changes the digest, so any change here must be made in the
// pages' generator too.
std::vector<RandomSeries> random_series(std::uint32_t seed, int count, long today) {
  // Repeated entries are weights: daily, weekly and monthly each come up 2 times in 7, yearly
  // once.
  static const char* const kTypes[] = {"daily", "daily", "weekly", "weekly", "monthly", "monthly", "yearly"};
  SeededRandom random(seed);
  std::vector<RandomSeries> out;
  for (int i = 0; i < count; ++i) {
    RandomSeries s;
    s.task.id = "s" + std::to_string(i);
    s.task.repeat_type = kTypes[random.pick(7)];
    // From 600 days before today to 299 after it, so some series begin in the middle of the listed
    // range.
    const long due = today - 600 + random.pick(900);
    s.task.due_date = format_date_days(due);
    s.task.due_time = "09:00";
    if (random.pick(4) == 0) s.task.remind_times = std::vector<std::string>{"07:30", "09:00"};
    if (*s.task.repeat_type == "weekly") {
      // The list is set even if no day is picked, so a weekly series with an empty weekday list
      // can occur as well.
      s.task.repeat_weekdays.emplace();
      for (std::int64_t d = 1; d <= 7; ++d)
        if (random.pick(3) == 0) s.task.repeat_weekdays->push_back(d);
    }
    // 1 to 31, which includes days that shorter months lack.
    if (*s.task.repeat_type == "monthly") s.task.repeat_monthday = 1 + random.pick(31);
    s.task.is_completed = random.pick(10) == 0;
    const std::uint32_t rows = random.pick(8);
    for (std::uint32_t j = 0; j < rows; ++j) {
      // From 30 days before the first due date to 769 after it. The date need not be one the
      // series falls on, so rows without a matching occurrence are covered too.
      const long own = due - 30 + random.pick(800);
      TaskException e = fresh_exception(s.task.id, format_date_days(own));
      e.is_done = random.pick(4) == 0;
      e.is_skipped = random.pick(6) == 0;
      // One value in six each gives an empty target, an impossible date and no move. Two give a
      // target from 30 days before to 29 after the own date, and one a target up to 500 days away.
      switch (random.pick(6)) {
        case 0:
          e.moved_to = "";
          break;
        case 1:
          e.moved_to = "2024-02-30";
          break;
        case 2:
        case 3:
          e.moved_to = format_date_days(own - 30 + random.pick(60));
          break;
        case 4:
          e.moved_to = format_date_days(own - 500 + random.pick(1000));
          break;
        default:
          break;
      }
      // One in five clears the time, one in five sets "10:15", and the rest leave the series'
      // times in force.
      switch (random.pick(5)) {
        case 0:
          e.due_time = "";
          break;
        case 1:
          e.due_time = "10:15";
          break;
        default:
          break;
      }
      // A second row for the same date is dropped only here, after all its picks were drawn.
      // Checking earlier would skip picks and shift the sequence.
      bool taken = false;
      for (const auto& r : s.rows) taken |= r.date == e.date;
      if (!taken) s.rows.push_back(std::move(e));
    }
    out.push_back(std::move(s));
  }
  return out;
}

TEST(RecurrenceRandom, BothSidesListTheSameOccurrences) {
  const Json random = load_table().at("random");
  const long today = *parse_date_days(random.at("today").get<std::string>());
  std::vector<std::string> lines;
  for (const auto& s : random_series(random.at("seed").get<std::uint32_t>(), random.at("series").get<int>(), today)) {
    auto row_of = [&](const std::string& date) -> std::optional<TaskException> {
      for (const auto& r : s.rows)
        if (r.date == date) return r;
      return std::nullopt;
    };
    // 365 days either side of today and today itself, 731 dates for each series.
    for (long day = today - 365; day <= today + 365; ++day) {
      const std::string date = format_date_days(day);
      std::vector<TaskException> moved_onto;
      for (const auto& r : s.rows)
        if (r.moved_to == date) moved_onto.push_back(r);
      // One line per occurrence, such as "s3|2024-05-08|2024-05-06|09:00|0": series, date shown,
      // own date, times joined by commas, done flag. The digest covers this exact text.
      for (const auto& o : occurrences_shown_on(s.task, date, row_of, moved_onto))
        lines.push_back(fmt::format("{}|{}|{}|{}|{}", s.task.id, date, o.own_date, fmt::join(o.times(s.task), ","),
                                    o.done() ? 1 : 0));
    }
  }
  // Sorting makes the digest independent of the order in which the occurrences were found.
  std::sort(lines.begin(), lines.end());
  std::uint32_t hash = 2166136261u;  // FNV-1a over the sorted lines, one "\n" after each
  for (const auto& line : lines)
    for (unsigned char ch : line + "\n") hash = (hash ^ ch) * 16777619u;
  // The count is checked beside the digest: a wrong count points to missing or extra occurrences,
  // a right count with a wrong digest to changed ones.
  EXPECT_EQ(lines.size(), random.at("entries").get<size_t>());
  EXPECT_EQ(fmt::format("{:08x}", hash), random.at("digest").get<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Table, RecurrenceCases, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           // Test names may hold only letters, digits and underscores, so other
                           // bytes become underscores: case 3 named "a b" is "3_a_b". The index
                           // keeps names unique when two cases end up with the same text.
                           std::string name = fmt::format("{}_", param.index);
                           for (char ch : param.param.at("name").get<std::string>())
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
