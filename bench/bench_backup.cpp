// Backup export and import of a data folder with 2,000 attached files
// (200 MB), as ratios to `zip -r` of the same files in the same run.
#include <cstdio>
#include <fstream>
#include <random>

#include "bench_app.hpp"
#include "data/backup_export.hpp"
#include "data/backup_import.hpp"

namespace vq::bench {
namespace {

namespace fs = std::filesystem;

// 200 tasks with 10 files of 102,400 bytes each make 204.8 MB.
constexpr int kTasks = 200;
constexpr int kFilesPerTask = 10;
constexpr std::size_t kFileBytes = 100 * 1024;

// Half text-like (compresses), half noise (as photos do).
std::string file_bytes(std::mt19937& rng, bool noise) {
  std::string out(kFileBytes, ' ');
  static const char words[] = "the planner keeps every task and idea on this machine ";
  // The random step of 0 to 2 keeps the text from being an exact repeat, and sizeof words - 1
  // leaves out the terminating zero.
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = noise ? static_cast<char>(rng() & 0xff) : words[(i + rng() % 3) % (sizeof words - 1)];
  return out;
}

void fill(BenchApp& b) {
  // The fixed seed gives the same file contents on each run.
  std::mt19937 rng(7);
  fs::path tasks = b.app.data_dir().current() / "tasks";
  b.app.state().with_db([&](Database& db) {
    (void)db.exec("BEGIN");
    for (int t = 0; t < kTasks; ++t) {
      std::string id = row_id(t);
      auto st = db.prepare_cached("INSERT INTO tasks (id, title, created_at) VALUES (?1, ?2, ?3)");
      (void)st->bind(1, id).bind(2, fmt::format("task {}", t)).bind(3, "2026-01-01T00:00:00+00:00").run();
      for (int f = 0; f < kFilesPerTask; ++f) {
        // Attachment rows start at 100000, clear of the task rows 0 to 199: task 3, file 4 is row
        // 100034.
        std::string att = row_id(100000 + t * kFilesPerTask + f);
        std::string rel = fmt::format("assets/{}/{}.bin", id, att);
        // An ofstream does not create folders, so this comes first; for the task's later files it
        // finds the folder there and does nothing.
        fs::create_directories(tasks / "assets" / id);
        std::ofstream(tasks / rel, std::ios::binary) << file_bytes(rng, f % 2 == 1);
        auto a = db.prepare_cached(
            "INSERT INTO task_attachment (id, task_id, kind, name, local_path, position, created_at) "
            "VALUES (?1, ?2, 'file', 'f.bin', ?3, ?4, 't')");
        (void)a->bind(1, att).bind(2, id).bind(3, rel).bind(4, std::int64_t{f}).run();
      }
    }
    (void)db.exec("COMMIT");
  });
}

double zip_r_seconds(const fs::path& data, const fs::path& out) {
  // The cd makes the archive's entries start at tasks, and it also means a relative out would be
  // resolved inside the data folder.
  std::string cmd = fmt::format("cd '{}' && zip -r -q '{}' tasks", data.string(), out.string());
  auto start = std::chrono::steady_clock::now();
  if (std::system(cmd.c_str()) != 0) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BackupExport(benchmark::State& state) {
  BenchApp b;
  fill(b);
  fs::path out = b.dir / "out";
  fs::create_directories(out);
  double zip_r = zip_r_seconds(b.app.data_dir().current(), out / "zip-r.zip");
  double ours = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!export_backup_to(b.app, out / "backup.zip")) std::abort();
    // Keeps the last iteration's time only, which is enough because the benchmark is registered
    // with one iteration.
    ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Higher is better here: 8 s for zip against 4 s for the export gives 2. The import ratio below
  // is the other way up, so there lower is better.
  state.counters["throughput_x_zip_r"] = zip_r / ours;
  state.counters["MB_per_s"] = double(kTasks * kFilesPerTask * kFileBytes) / 1e6 / ours;

  // Import of the same archive, against the same baseline.
  auto start = std::chrono::steady_clock::now();
  // Needs the archive written in the loop above, and runs after that loop so that its time stays
  // out of the benchmark's own figure.
  if (!import_backup_from(b.app, out / "backup.zip")) std::abort();
  double import_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["import_time_x_zip_r"] = import_s / zip_r;
}
BENCHMARK(BM_BackupExport)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vq::bench
