// Settings load and one dispatcher round trip of get_settings.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench_app.hpp"
#include "settings/settings_store.hpp"

using namespace vq;

namespace {

// Stores the settings once in the constructor, before either benchmark's timed loop begins. A
// failed write aborts, so no figure comes from a half-prepared table.
struct SettingsBench : bench::BenchApp {
  SettingsBench() {
    // A realistic table: every key stored once, with notes.
    app.state().with_db([](Database& db) {
      if (!write_settings_patch(db, Json::parse(R"({"dock":"left","opacity":0.8,"pos_x":120,"pos_y":80,
        "note_windows":[{"label":"note-1","x":10,"y":10,"w":240,"h":300,"scope":"all","anchor_date":null,"visible":true},
                        {"label":"note-2","x":300,"y":10,"w":240,"h":300,"scope":"cat:work","anchor_date":"all","visible":true}],
        "hotkey_toggle":"alt+q","decor_margins":[4,4,4,4],"language":"en","theme":"dark"})")))
        std::abort();
    });
  }
};

// Times load_settings with the with_db call around it, without the dispatcher or any reply text.
void BM_LoadSettings(benchmark::State& state) {
  SettingsBench b;
  for (auto _ : state) {
    auto s = b.app.state().with_db([](Database& db) { return load_settings(db); });
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_LoadSettings);

// Adds to the load the command lookup by name and the building of the reply message. The payload
// and the output string are made anew in each iteration, so their cost is counted as well.
void BM_DispatchGetSettings(benchmark::State& state) {
  SettingsBench b;
  for (auto _ : state) {
    std::string out;
    dispatch_command(b.app, "get_settings", Payload{Json::object()}, "main",
                     [&](bool ok, JsonOut v) { out = platform::reply_message(1, ok, std::move(v)); });
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_DispatchGetSettings);

}  // namespace
