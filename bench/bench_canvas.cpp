// Saving a whiteboard scene of 5 MB (what a busy board with pictures
// weighs), against writing the same bytes to a file with one fsync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/app.hpp"
#include "inspiration/canvas_store.hpp"
#include "platform/fake/fake_platform.hpp"
#include "program/program_commands.hpp"
#include "program/setup.hpp"

using namespace vq;

namespace {

constexpr size_t kSceneBytes = 5u << 20;

struct CanvasBench {
  CanvasBench() : dir(make_dir()), app(fake, dir, program_commands()) {
    if (!setup_app(app)) std::abort();
    app.state().background.stop_and_join();
    auto created = app.state().with_db([](Database& db) { return create_canvas(db, "bench"); });
    if (!created) std::abort();
    id = created->id;
    // Two scenes that differ everywhere, as a redraw would.
    for (size_t i = 0; i < kSceneBytes; ++i) {
      scenes[0].push_back(static_cast<char>('a' + i % 26));
      scenes[1].push_back(static_cast<char>('A' + i % 26));
    }
  }
  ~CanvasBench() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  static std::filesystem::path make_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velquist-bench-XXXXXX").string();
    return ::mkdtemp(tmpl.data());
  }
  void save(int i) {
    auto r = app.state().with_db([&](Database& db) { return save_canvas_scene(db, id, scenes[i % 2]); });
    if (!r) std::abort();
  }
  // The baseline: the same bytes into a file beside data.db, one fsync.
  void write_plain(int i) {
    auto file = dir / "plain.bin";
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string& s = scenes[i % 2];
    if (fd < 0 || ::write(fd, s.data(), s.size()) != static_cast<ssize_t>(s.size()) || ::fsync(fd) != 0) std::abort();
    ::close(fd);
  }
  std::filesystem::path dir;
  platform::FakePlatform fake;
  App app;
  std::string id;
  std::string scenes[2];
};

template <class F>
double seconds_per_call(F&& fn, int runs) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) fn(i);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void BM_WriteSceneBytesOneFsync(benchmark::State& state) {
  CanvasBench b;
  int i = 0;
  for (auto _ : state) b.write_plain(i++);
}
BENCHMARK(BM_WriteSceneBytesOneFsync)->Unit(benchmark::kMillisecond);

// `x_one_fsync`: time per save divided by the plain write's, measured in
// alternation in the same run.
void BM_SaveScene5MB(benchmark::State& state) {
  CanvasBench b;
  b.save(0);
  b.write_plain(0);
  double save_total = 0, plain_total = 0;
  int i = 0;
  for (auto _ : state) {
    save_total += seconds_per_call([&](int) { b.save(i); }, 1);
    state.PauseTiming();
    plain_total += seconds_per_call([&](int) { b.write_plain(i); }, 1);
    state.ResumeTiming();
    ++i;
  }
  state.counters["x_one_fsync"] = save_total / plain_total;
}
BENCHMARK(BM_SaveScene5MB)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
