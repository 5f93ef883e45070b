// A script's run of creates through velquist-invoke (a process of its own,
// JSON lines in, every line it prints read) against the same create_task
// calls in the host with their events taken, alternating in one run.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_app.hpp"

namespace vq::bench {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Works on its own copy, so the caller's samples keep their order. It needs at least one value;
// three samples give index 1, the middle one, and an even count gives the upper of the two middle
// values.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Reads the first field of /proc/loadavg, the one-minute average. If the file can't be opened, the
// result stays 0.
double load_average() {
  double one = 0;
  std::ifstream("/proc/loadavg") >> one;
  return one;
}

Json create_args(int i) { return Json{{"input", {{"title", fmt::format("脚本任务 {}", i)}, {"category", "work"}}}}; }

// The bytes the run printed; a failed start ends the benchmark.
std::size_t run_invoke(const std::filesystem::path& home, const std::filesystem::path& input) {
  const std::string cmd =
      fmt::format("XDG_DATA_HOME='{0}' HOME='{0}' '{1}' < '{2}'", home.string(), VELQUIST_INVOKE_PATH, input.string());
  // popen hands the line to a shell, which applies the two variable assignments and the input
  // redirection.
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) std::abort();
  std::array<char, 1 << 16> buf{};
  std::size_t bytes = 0;
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) bytes += n;
  // pclose waits for the child and returns its wait status, so a nonzero exit or a death by signal
  // aborts too.
  if (::pclose(p) != 0) std::abort();
  return bytes;
}

void BM_ScriptedCreates(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::filesystem::path work = BenchApp::make_dir();
  const std::filesystem::path input = work / "creates.jsonl";
  {
    // The inner block closes the stream, so all n lines are flushed before a child reads them.
    std::ofstream out(input);
    for (int i = 0; i < n; ++i) out << to_compact(Json{{"cmd", "create_task"}, {"args", create_args(i)}}) << '\n';
  }
  std::vector<double> host, script, loads;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      loads.push_back(load_average());
      {
        // Built before the clock starts, so host time covers the calls alone, while the script's
        // time includes starting its process.
        BenchApp b;
        const auto start = Clock::now();
        for (int i = 0; i < n; ++i) {
          b.call("create_task", create_args(i));
          benchmark::DoNotOptimize(b.fake.take_sent_events());
        }
        host.push_back(ms_since(start));
      }
      // Each round gets its own data directory, so no run starts with the tasks of the round
      // before. The names repeat per iteration, which holds because only one iteration is
      // registered.
      const std::filesystem::path home = work / fmt::format("home-{}", round);
      std::filesystem::create_directories(home);
      const auto start = Clock::now();
      bytes = run_invoke(home, input);
      script.push_back(ms_since(start));
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  state.counters["invoke_ms"] = median(script);
  state.counters["host_calls_ms"] = median(host);
  state.counters["x_host_calls"] = median(script) / median(host);
  state.counters["output_bytes"] = static_cast<double>(bytes);
  state.counters["load_min"] = *std::min_element(loads.begin(), loads.end());
  state.counters["load_max"] = *std::max_element(loads.begin(), loads.end());
}

}  // namespace
}  // namespace vq::bench

// The single iteration yields three samples per side. Real time is used because the child's work
// isn't in this process's CPU time.
BENCHMARK(vq::bench::BM_ScriptedCreates)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
