// Saving a whiteboard scene of 5 MB (what a busy board with pictures
// weighs), against writing the same bytes to a file with one fsync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_app.hpp"
#include "inspiration/canvas_store.hpp"

using namespace vq;

namespace {

constexpr size_t kSceneBytes = 5u << 20;

struct SceneBench : bench::BenchApp {
  SceneBench() {
    auto created = app.state().with_db([](Database& db) { return create_canvas(db, "bench"); });
    if (!created) std::abort();
    id = created->id;
    // Two scenes that differ everywhere, as a redraw would.
    for (size_t i = 0; i < kSceneBytes; ++i) {
      scenes[0].push_back(static_cast<char>('a' + i % 26));
      scenes[1].push_back(static_cast<char>('A' + i % 26));
    }
  }
  const std::string& next_scene() { return scenes[turn++ % 2]; }
  size_t save() {
    const std::string& scene = next_scene();
    auto r = app.state().with_db([&](Database& db) { return save_canvas_scene(db, id, scene); });
    if (!r) std::abort();
    return scene.size();
  }
  // The baseline: the same bytes into a file beside data.db, one fsync.
  size_t write_plain() {
    auto file = dir / "data" / "plain.bin";
    const std::string& scene = next_scene();
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, scene.data(), scene.size()) != static_cast<ssize_t>(scene.size()) || ::fsync(fd) != 0)
      std::abort();
    ::close(fd);
    return scene.size();
  }
  std::string id;
  std::string scenes[2];
  size_t turn = 0;
};

void BM_WriteSceneBytesOneFsync(benchmark::State& state) {
  SceneBench b;
  for (auto _ : state) benchmark::DoNotOptimize(b.write_plain());
}
BENCHMARK(BM_WriteSceneBytesOneFsync)->Unit(benchmark::kMillisecond);

// `x_one_fsync`: time per save divided by the plain write's, measured just
// before in the same run.
void BM_SaveScene5MB(benchmark::State& state) {
  SceneBench b;
  double plain_seconds = bench::mean_seconds([&] { return b.write_plain(); }, 10);
  b.save();
  bench::report_against(
      state, plain_seconds, [&] { benchmark::DoNotOptimize(b.save()); }, "x_one_fsync");
}
BENCHMARK(BM_SaveScene5MB)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
