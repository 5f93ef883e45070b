#pragma once
// The program on the fake platform over a throwaway data folder, set up as at
// start with the ticker stopped, so nothing runs under the stopwatch but what
// a benchmark times.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/app.hpp"
#include "app/dispatcher.hpp"
#include "platform/fake/fake_platform.hpp"
#include "platform/page_channel.hpp"
#include "program/program_commands.hpp"
#include "program/setup.hpp"

namespace vq::bench {

// A stable id in the store's UUID form for row `i`.
inline std::string row_id(std::int64_t i) {
  return fmt::format("{:08x}-0000-4000-8000-{:012x}", i * 2654435761u % 0xffffffffu, i);
}

struct BenchApp {
  BenchApp() : dir(make_dir()), app(fake, dir / "data", program_commands()) {
    // Events as the pages receive them: a change after a list is sent as what changed.
    fake.set_keeps_payloads(true);
    if (!setup_app(app)) std::abort();
    app.state().background.stop_and_join();
  }
  ~BenchApp() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  BenchApp(const BenchApp&) = delete;
  BenchApp& operator=(const BenchApp&) = delete;

  // The command's reply as the page receives it; a failed call ends the run.
  std::string call(std::string_view name, Json args) {
    std::string out;
    bool ok = false;
    dispatch_command(app, name, Payload{std::move(args)}, "main", [&](bool success, JsonOut v) {
      ok = success;
      out = platform::reply_message(1, success, std::move(v));
    });
    fake.pump_until([&] { return !out.empty(); });
    if (!ok) std::abort();
    return out;
  }

  static std::filesystem::path make_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velquist-bench-XXXXXX").string();
    return ::mkdtemp(tmpl.data());
  }

  std::filesystem::path dir;
  platform::FakePlatform fake;
  App app;
};

// What a bare loop pays for its text: every column of every row the query
// gives, as SQLite hands it out as text, copied into `out` (tab between
// columns, newline after a row). Returns the rows read.
inline std::int64_t copy_rows(sqlite3_stmt* st, std::string& out) {
  std::int64_t rows = 0;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const int cols = sqlite3_column_count(st);
    for (int c = 0; c < cols; ++c) {
      const unsigned char* text = sqlite3_column_text(st, c);
      if (text) out.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
      out += c + 1 < cols ? '\t' : '\n';
    }
    ++rows;
  }
  if (rc != SQLITE_DONE) std::abort();
  return rows;
}

// The process's resident anonymous memory (heap and mappings of no file).
inline std::int64_t anonymous_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("RssAnon:")) return std::stoll(line.substr(8)) * 1024;
  return 0;
}

// Mean seconds of one call of `f`, over `runs` calls after one to warm the page cache.
template <class F>
double mean_seconds(F&& f, int runs = 5) {
  f();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) benchmark::DoNotOptimize(f());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

// Runs `call` per iteration and reports its time as `counter` (x_bare_loop
// unless named), a ratio to `bare_seconds` measured in the same run.
template <class F>
void report_against(benchmark::State& state, double bare_seconds, F&& call,
                    const std::string& counter = "x_bare_loop") {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) call();
  double per_call =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
  state.counters[counter] = per_call / bare_seconds;
}

}  // namespace vq::bench
