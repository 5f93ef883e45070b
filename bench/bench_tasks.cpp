// list_tasks over large stores against a bare SQLite loop reading the same
// rows, and create_task through the dispatcher.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bare_tasks_json.hpp"
#include "base/large_buffer.hpp"
#include "bench_app.hpp"
#include "tasks/task_events.hpp"
#include "tasks/tasks_payload_cache.hpp"

using namespace vq;

namespace {

struct TaskStoreBench : bench::BenchApp {
  // `tasks` rows; every tenth has two attachments, every twentieth is a
  // weekly series with two exceptions.
  explicit TaskStoreBench(std::int64_t n) : tasks(n) {
    app.state().with_db([&](Database& db) { fill(db, tasks); });
  }
  static void fill(Database& db, std::int64_t n) {
    const std::string insert_task =
        "INSERT INTO tasks (id, title, due_date, due_time, note, remind_enabled, repeat_type, repeat_weekdays, "
        "remind_times, priority, category, created_at) VALUES (?1, ?2, ?3, ?4, ?5, 1, ?6, ?7, ?8, ?9, ?10, ?11)";
    const std::string insert_attachment =
        "INSERT INTO task_attachment (id, task_id, kind, name, local_path, url, position, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
    const std::string insert_exception =
        "INSERT INTO task_exceptions (task_id, date, is_done, title) VALUES (?1, ?2, ?3, ?4)";
    using Text = std::optional<std::string>;
    if (!db.exec("BEGIN")) std::abort();
    for (std::int64_t i = 0; i < n; ++i) {
      auto id = bench::row_id(i);
      bool series = i % 20 == 0;
      auto task = db.prepare_cached(insert_task).value();
      task.bind(1, id)
          .bind(2, fmt::format("任务 {} 写周报并整理会议记录", i))
          .bind(3, fmt::format("2024-{:02}-{:02}", i % 12 + 1, i % 28 + 1))
          .bind(4, "09:30")
          .bind(5, i % 3 == 0 ? "带一点备注\n第二行" : "")
          .bind(6, series ? Text("weekly") : std::nullopt)
          .bind(7, series ? Text("1,3,5") : std::nullopt)
          .bind(8, i % 4 == 0 ? Text("09:30,14:00") : std::nullopt)
          .bind(9, i % 3)
          .bind(10, i % 2 ? "work" : "personal")
          .bind(11, fmt::format("2024-01-01T00:00:{:02}.{:03}Z", i / 1000 % 60, i % 1000));
      if (!task.run()) std::abort();
      for (int k = 0; i % 10 == 0 && k < 2; ++k) {
        auto att = db.prepare_cached(insert_attachment).value();
        att.bind(1, fmt::format("{}-a{}", id, k))
            .bind(2, id)
            .bind(3, k == 0 ? "image" : "link")
            .bind(4, k == 0 ? "照片.png" : "https://example.org/page")
            .bind(5, k == 0 ? Text("assets/" + id + "/x.png") : std::nullopt)
            .bind(6, k == 1 ? Text("https://example.org/page") : std::nullopt)
            .bind(7, k)
            .bind(8, "2024-01-01T00:00:00.000Z");
        if (!att.run()) std::abort();
      }
      for (int k = 0; series && k < 2; ++k) {
        auto exc = db.prepare_cached(insert_exception).value();
        exc.bind(1, id).bind(2, fmt::format("2024-02-{:02}", 5 + 2 * k)).bind(3, k).bind(4, "改过的标题");
        if (!exc.run()) std::abort();
      }
    }
    if (!db.exec("COMMIT")) std::abort();
  }
  std::int64_t tasks;
};

// The same three queries list_tasks runs, every column read as text and
// copied into one buffer sized ahead (see bench::copy_rows).
std::int64_t bare_loop(sqlite3* db, std::int64_t tasks) {
  static const char* kQueries[] = {
      "SELECT id, title, due_date, end_date, due_time, note, is_completed, remind_enabled, notified_at, "
      "snooze_until, repeat_type, repeat_weekdays, repeat_monthday, remind_times, priority, category, folder_id, "
      "created_at, completed_at FROM tasks ORDER BY created_at ASC",
      "SELECT id, task_id, kind, name, source_path, local_path, url, position, created_at FROM task_attachment "
      "ORDER BY position ASC, rowid ASC",
      "SELECT task_id, date, is_done, is_skipped, title, due_time, note, priority, category, remind_enabled, "
      "moved_to, notified_at, snooze_until FROM task_exceptions ORDER BY date ASC"};
  std::string out;
  reserve_large(out, static_cast<std::size_t>(tasks) * 512);
  for (const char* sql : kQueries) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
    bench::copy_rows(st, out);
    sqlite3_finalize(st);
  }
  return static_cast<std::int64_t>(out.size());
}

double seconds_per_bare_loop(TaskStoreBench& b) {
  return b.app.state().with_db(
      [&](Database& db) { return bench::mean_seconds([&] { return bare_loop(db.raw(), b.tasks); }); });
}

void BM_BareSqliteLoop(benchmark::State& state) {
  TaskStoreBench b(state.range(0));
  b.app.state().with_db([&](Database& db) {
    for (auto _ : state) benchmark::DoNotOptimize(bare_loop(db.raw(), b.tasks));
  });
}

// Runs `call` per iteration and reports its time against the bare loop.
template <class F>
void against_bare_loop(benchmark::State& state, TaskStoreBench& b, F&& call) {
  bench::report_against(state, seconds_per_bare_loop(b), call);
}

// The command through the dispatcher, answered as the text the page receives.
void BM_ListTasks(benchmark::State& state) {
  TaskStoreBench b(state.range(0));
  against_bare_loop(state, b, [&] { benchmark::DoNotOptimize(b.call("list_tasks", Json::object())); });
}

// The command's body alone: read under the lock, then written as text.
void BM_TasksPayload(benchmark::State& state) {
  TaskStoreBench b(state.range(0));
  against_bare_loop(state, b, [&] { benchmark::DoNotOptimize(read_tasks_payload(b.app)); });
}

// The command's body after one task changed: the kept list rewrites that
// task alone.
void BM_TasksPayloadAfterOneChange(benchmark::State& state) {
  TaskStoreBench b(state.range(0));
  std::int64_t round = 0;
  auto change_one = [&] {
    b.app.state().with_db([&](Database& db) {
      auto st = db.prepare_cached("UPDATE tasks SET title = ?2 WHERE id = ?1").value();
      if (!st.bind(1, bench::row_id(round % state.range(0))).bind(2, fmt::format("改 {}", round)).run()) std::abort();
    });
    ++round;
  };
  against_bare_loop(state, b, [&] {
    change_one();
    benchmark::DoNotOptimize(read_tasks_payload(b.app));
  });
}

// The first read after start, or after another connection wrote to the file:
// every row read and written, and kept.
void BM_TasksPayloadFirstRead(benchmark::State& state) {
  TaskStoreBench b(state.range(0));
  against_bare_loop(state, b, [&] {
    b.app.state().with_db([](Database& db) {
      TasksPayloadCache fresh;
      benchmark::DoNotOptimize(fresh.payload(db));
    });
  });
}

// The first list_tasks after start, through the reply path: the kept list
// is dropped before each call, so every row is read, written and kept, and
// the reply made around it. Each call alternates with a bare loop over the
// same rows, so both see the same machine; the ratio is of their sums.
void BM_ListTasksFirstRead(benchmark::State& state) {
  TaskStoreBench b(state.range(0));
  (void)seconds_per_bare_loop(b);  // the file in the page cache
  double timed = 0, bare = 0;
  auto seconds = [](auto&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (auto _ : state) {
    state.PauseTiming();
    b.app.part<TasksPayloadState>().cache.with([](TasksPayloadCache& c) { c = TasksPayloadCache(); });
    bare += b.app.state().with_db(
        [&](Database& db) { return seconds([&] { benchmark::DoNotOptimize(bare_loop(db.raw(), b.tasks)); }); });
    state.ResumeTiming();
    timed += seconds([&] { benchmark::DoNotOptimize(b.call("list_tasks", Json::object())); });
  }
  state.counters["x_bare_loop"] = timed / bare;
}

// A fresh process's first list_tasks and, in another fresh process, its first
// bare loop: both build the same store on the same connection and time their
// one call alone, so neither meets a warmer allocator or page cache. Also
// what the read left the process holding once its reply was gone, against
// the reply's size (the text kept for later reads is about that).
void BM_ListTasksOnce(benchmark::State& state) {
  TaskStoreBench b(state.range(0));
  b.app.part<TasksPayloadState>().cache.with([](TasksPayloadCache& c) { c = TasksPayloadCache(); });
  const std::int64_t before = bench::anonymous_bytes();
  std::size_t reply = 0;
  for (auto _ : state) reply = b.call("list_tasks", Json::object()).size();
  constexpr double kMB = 1e6;
  const double held = static_cast<double>(bench::anonymous_bytes() - before) / kMB;
  state.counters["reply_mb"] = static_cast<double>(reply) / kMB;
  state.counters["held_mb"] = held;
  state.counters["held_over_reply_mb"] = held - static_cast<double>(reply) / kMB;
}

// The bare loop that writes the same JSON (bench/bare_tasks_json.hpp); after
// the timed call its text is held to the command's reply, byte for byte.
void BM_BareTasksJsonOnce(benchmark::State& state) {
  TaskStoreBench b(state.range(0));
  std::string text;
  b.app.state().with_db([&](Database& db) {
    for (auto _ : state) text = bench::bare_tasks_json(db.raw(), static_cast<std::size_t>(b.tasks));
  });
  const std::string reply = b.call("list_tasks", Json::object());
  const std::string_view head = R"({"kind":"reply","id":1,"ok":true,"value":)";
  if (reply != std::string(head) + text + "}") state.SkipWithError("the bare loop's JSON is not the reply's");
}

void BM_BareSqliteLoopOnce(benchmark::State& state) {
  TaskStoreBench b(state.range(0));
  b.app.state().with_db([&](Database& db) {
    for (auto _ : state) benchmark::DoNotOptimize(bare_loop(db.raw(), b.tasks));
  });
}

// The start-up integrity check over the whole file, run once per start
// before anything else touches the database.
void BM_StartupCheck(benchmark::State& state) {
  TaskStoreBench b(state.range(0));
  against_bare_loop(state, b, [&] {
    b.app.state().with_db([](Database& db) {
      auto problems = db.quick_check();
      if (!problems || !problems->empty()) std::abort();
    });
  });
}

// One create_task call through the dispatcher, including the "tasks:updated"
// payload it re-reads for every window.
void BM_CreateTask(benchmark::State& state) {
  TaskStoreBench b(state.range(0));
  Json args = Json::parse(R"({"input":{"title":"新任务","due_date":"2024-05-06","due_time":"09:00",
    "remind_times":["09:00","18:00"],"priority":1,"category":"work","note":"备注"}})");
  for (auto _ : state) {
    std::string reply = b.call("create_task", args);
    state.PauseTiming();
    Json task = Json::parse(reply)["value"];
    b.fake.take_events();
    b.app.state().with_db([&](Database& db) {
      auto st = db.prepare("DELETE FROM tasks WHERE id = ?1").value();
      if (!st.bind(1, task["id"].get<std::string>()).run()) std::abort();
    });
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}

// The bytes one task toggle moves across the page channel at `n` tasks: the
// call, its reply and the "tasks:updated" event every window gets (the list
// once). `list_reread` is what a page that read the list back after its own
// change added: the list_tasks call and its reply (the list a second time).
void BM_ToggleChannelBytes(benchmark::State& state) {
  TaskStoreBench b(state.range(0));
  const std::string id = bench::row_id(1);
  std::size_t reply = 0, events = 0, call = 0;
  bool done = false;
  for (auto _ : state) {
    done = !done;
    Json args{{"id", id}, {"completed", done}};
    call = Json{{"id", 1}, {"cmd", "toggle_task"}, {"args", args}, {"token", std::string(64, '0')}}.dump().size();
    reply = b.call("toggle_task", args).size();
    events = 0;
    for (auto& e : b.fake.take_sent_events()) events += platform::event_message(e.event, std::move(e.payload)).size();
  }
  std::size_t reread =
      Json{{"id", 2}, {"cmd", "list_tasks"}, {"args", Json::object()}, {"token", std::string(64, '0')}}.dump().size() +
      b.call("list_tasks", Json::object()).size();
  state.counters["channel_bytes"] = static_cast<double>(call + reply + events);
  state.counters["list_reread"] = static_cast<double>(reread);
}

BENCHMARK(BM_BareSqliteLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTasks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TasksPayload)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TasksPayloadAfterOneChange)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTasksFirstRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// One call per process, as a start meets it: bench/first_read.sh runs each in
// a fresh process and sets the command's one call beside the bare loop's.
BENCHMARK(BM_ListTasksOnce)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareSqliteLoopOnce)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareTasksJsonOnce)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TasksPayloadFirstRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupCheck)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateTask)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK(BM_ToggleChannelBytes)->Arg(500)->Iterations(4);
