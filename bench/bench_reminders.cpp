// One reminder scan pass over 10,000 tasks: one-off tasks spread over a year,
// daily, weekly and monthly series with done, skipped, retimed and moved
// occurrences, and completed tasks. "Steady" is the pass the ticker makes
// every 30 s (everything due has fired already); "all due" is the first pass
// after every slot was cleared (a long absence, or an import), marks and all.
// "After a write" is the pass that follows one task's change, beside a pass
// that reads every row (the pass before it was incremental) in the same
// loop; "new day" is the first pass of a day whose slots have all fired.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "base/time.hpp"
#include "bench_app.hpp"
#include "tasks/occurrence_rule.hpp"
#include "tasks/reminder_scan.hpp"
#include "tasks/reminder_toasts.hpp"

using namespace vq;

namespace {

constexpr const char* kToday = "2024-07-10";

struct ScanBench : bench::BenchApp {
  explicit ScanBench(std::int64_t tasks) {
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    app.state().with_db([&](Database& db) { fill(db, tasks); });
    now = *parse_timestamp("2024-07-10T16:00:00Z");  // 18:00 in Berlin
  }

  static void fill(Database& db, std::int64_t n) {
    const long today = *parse_date_days(kToday);
    using Text = std::optional<std::string>;
    if (!db.exec("BEGIN")) std::abort();
    for (std::int64_t i = 0; i < n; ++i) {
      auto id = bench::row_id(i);
      const bool series = i % 5 == 1;
      const bool completed = i % 10 == 0;
      // One-off tasks from a year back to a month ahead; series started in January.
      std::string due = series ? "2024-01-01" : format_date_days(today - 365 + i % 396);
      Text type;
      Text weekdays;
      std::optional<std::int64_t> monthday;
      if (series) {
        switch (i % 3) {
          case 0:
            type = "daily";
            break;
          case 1:
            type = "weekly", weekdays = "1,3,5";
            break;
          default:
            type = "monthly", monthday = i % 28 + 1;
            break;
        }
      }
      auto task = db.prepare_cached(
                        "INSERT INTO tasks (id, title, due_date, due_time, note, is_completed, remind_enabled, "
                        "repeat_type, repeat_weekdays, repeat_monthday, remind_times, priority, category, created_at) "
                        "VALUES (?1, ?2, ?3, ?4, '', ?5, 1, ?6, ?7, ?8, ?9, ?10, 'work', ?11)")
                      .value();
      task.bind(1, id)
          .bind(2, fmt::format("任务 {}", i))
          .bind(3, due)
          .bind(4, i % 4 == 0 ? "08:00" : "09:30")
          .bind(5, completed)
          .bind(6, type)
          .bind(7, weekdays)
          .bind(8, monthday)
          .bind(9, i % 4 == 0 ? Text("08:00,12:30,17:45") : std::nullopt)
          .bind(10, i % 3)
          .bind(11, fmt::format("2024-01-01T00:00:{:02}.{:03}Z", i / 1000 % 60, i % 1000));
      if (!task.run()) std::abort();
      if (!series) continue;
      // Done and skipped days behind, a retimed today for some, a day moved onto today for others.
      struct Row {
        long day;
        int done;
        int skipped;
        Text time;
        Text moved_to;
      };
      // Only an own date of the rule can be moved; the other rows lie whole weeks before today.
      Task rule;
      rule.due_date = due;
      rule.repeat_type = type;
      if (weekdays) rule.repeat_weekdays = std::vector<std::int64_t>{1, 3, 5};
      rule.repeat_monthday = monthday;
      long moved_from = today - 2 - i % 5;
      while (!series_occurs_on(rule, moved_from) || moved_from % 7 == today % 7) --moved_from;
      const Row rows[] = {{today - 7, 1, 0, std::nullopt, std::nullopt},
                          {today - 14, 0, 1, std::nullopt, std::nullopt},
                          {i % 2 ? today : today - 21, 0, 0, Text("10:15"), std::nullopt},
                          {moved_from, 0, 0, std::nullopt, i % 4 == 1 ? Text(kToday) : Text("2024-07-20")}};
      for (const auto& r : rows) {
        auto ex = db.prepare_cached(
                        "INSERT OR REPLACE INTO task_exceptions (task_id, date, is_done, is_skipped, due_time, "
                        "moved_to) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                      .value();
        ex.bind(1, id)
            .bind(2, format_date_days(r.day))
            .bind(3, r.done)
            .bind(4, r.skipped)
            .bind(5, r.time)
            .bind(6, r.moved_to);
        if (!ex.run()) std::abort();
      }
    }
    if (!db.exec("COMMIT")) std::abort();
  }

  void clear_marks() {
    app.state().with_db([](Database& db) {
      if (!db.exec("UPDATE tasks SET notified_at = NULL; UPDATE task_exceptions SET notified_at = NULL")) std::abort();
    });
    reminder_state(app).toasts.with([](auto& list) { list.clear(); });
    fake.take_events();
    fake.take_calls();
    fake.pump();
  }

  SysTime now;
};

void BM_ScanPassSteady(benchmark::State& state) {
  ScanBench bench(state.range(0));
  scan_reminders(bench.app, false, [&] { return bench.now; });  // everything due fires once, here
  bench.fake.pump();
  for (auto _ : state) scan_reminders(bench.app, false, [&] { return bench.now; });
  state.SetLabel(fmt::format("{} cards shown once", reminder_toasts(reminder_state(bench.app)).size()));
}
BENCHMARK(BM_ScanPassSteady)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_ScanPassAllDue(benchmark::State& state) {
  ScanBench bench(state.range(0));
  size_t fired = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.clear_marks();
    state.ResumeTiming();
    scan_reminders(bench.app, false, [&] { return bench.now; });
    state.PauseTiming();
    fired = reminder_toasts(reminder_state(bench.app)).size();
    state.ResumeTiming();
  }
  state.SetLabel(fmt::format("{} slots fired per pass", fired));
}
BENCHMARK(BM_ScanPassAllDue)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_ScanPassAfterWrite(benchmark::State& state) {
  ScanBench bench(state.range(0));
  auto pass = [&] { scan_reminders(bench.app, false, [&] { return bench.now; }); };
  pass();  // everything due fires once, here
  pass();
  bench.fake.pump();
  std::int64_t i = 0;
  double full_read_s = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.app.state().with_db([&](Database& db) {
      auto st = db.prepare_cached("UPDATE tasks SET title = ?2 WHERE id = ?1").value();
      if (!st.bind(1, bench::row_id(i * 7919 % state.range(0))).bind(2, fmt::format("改 {}", i)).run()) std::abort();
    });
    ++i;
    state.ResumeTiming();
    pass();
    state.PauseTiming();
    // The baseline: the same pass reading every row, as it did after any write.
    const auto t0 = std::chrono::steady_clock::now();
    bench.app.state().with_db([&](Database& db) { benchmark::DoNotOptimize(fire_due_slots(db, bench.now)); });
    full_read_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.ResumeTiming();
  }
  state.counters["full_read_ms"] = benchmark::Counter(full_read_s * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ScanPassAfterWrite)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanPassNewDay(benchmark::State& state) {
  ScanBench bench(state.range(0));
  const SysTime days[] = {bench.now, bench.now + std::chrono::hours(24)};
  // Both days' slots fire once, here: each timed pass finds a new day and nothing to fire.
  for (const auto& day : days) scan_reminders(bench.app, false, [&] { return day; });
  bench.fake.pump();
  int d = 0;
  for (auto _ : state) {
    d = 1 - d;
    scan_reminders(bench.app, false, [&] { return days[d]; });
  }
}
BENCHMARK(BM_ScanPassNewDay)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
