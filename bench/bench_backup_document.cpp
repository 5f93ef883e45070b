// Reading a backup document of 32 MB, by shape: the peak memory the read
// adds, as a ratio to the document's own size measured in the same run. The
// goal is at most about four times the document plus 100 MB; a shape whose
// tree would pass that is refused (reported as `refused` = 1).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/backup_document.hpp"
#include "data/data_texts.hpp"

namespace vq::bench {
namespace {

constexpr std::size_t kDocumentBytes = 32u << 20;

// kB from a line of /proc/self/status ("VmHWM:   1234 kB").
std::uint64_t status_bytes(std::string_view field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with(field)) return std::stoull(line.substr(field.size() + 1)) * 1024;
  return 0;
}

// The peak resident size starts again from the current one.
void reset_peak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

std::string repeated(std::string_view item) {
  std::string text = "[";
  while (text.size() + item.size() + 2 < kDocumentBytes) {
    text += item;
    text += ',';
  }
  text += "0]";
  return text;
}

// Tasks as the program writes them, notes and an attachment each.
std::string records() {
  BackupFile doc;
  doc.version = kExportVersion;
  doc.app = std::string(kBackupApp);
  doc.exported_at = "2026-01-01T00:00:00+00:00";
  std::size_t estimate = 0;
  for (int i = 0; estimate < kDocumentBytes; ++i) {
    Task t;
    t.id = fmt::format("{:08x}-0000-4000-8000-{:012x}", i, i);
    t.title = fmt::format("task number {}", i);
    t.note = std::string(120, 'n');
    t.due_date = "2026-02-03";
    t.created_at = "2026-01-01T00:00:00+00:00";
    TaskAttachment a;
    a.id = fmt::format("{:08x}-1111-4111-8111-{:012x}", i, i);
    a.task_id = t.id;
    a.kind = "file";
    a.name = "report.pdf";
    a.local_path = fmt::format("assets/{}/{}.pdf", t.id, a.id);
    a.created_at = t.created_at;
    t.attachments.push_back(a);
    doc.tasks.push_back(std::move(t));
    estimate += 900;
  }
  return write_backup_json(doc).value();
}

void read_shape(benchmark::State& state, const std::string& text) {
  bool refused = false;
  std::uint64_t added = 0;
  for (auto _ : state) {
    reset_peak();
    std::uint64_t before = status_bytes("VmRSS:");
    auto doc = read_backup_file(text);
    refused = !doc && doc.error() == texts::kBackupDocumentTooComplex;
    added = status_bytes("VmHWM:") - before;
  }
  state.counters["peak_x_document"] = double(added) / double(text.size());
  state.counters["document_MB"] = double(text.size()) / 1e6;
  state.counters["refused"] = refused ? 1 : 0;
}

void BM_ReadDocumentShape(benchmark::State& state) {
  static const std::string items[] = {"[]", "0", "{}", "\"x\""};
  read_shape(state, repeated(items[state.range(0)]));
  state.SetLabel(items[state.range(0)] + ",");
}
BENCHMARK(BM_ReadDocumentShape)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadDocumentTasks(benchmark::State& state) { read_shape(state, records()); }
BENCHMARK(BM_ReadDocumentTasks)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vq::bench
