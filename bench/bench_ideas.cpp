// The idea library over 10,000 ideas with tags and attachments: listing and
// search against a bare SQLite loop reading the same rows, and a merge of 50
// ideas with files against the same statements and renames done bare.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/large_buffer.hpp"
#include "bench_app.hpp"
#include "inspiration/idea_merge.hpp"
#include "inspiration/idea_store.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

std::string idea_id(std::int64_t i) { return bench::row_id(i); }

struct IdeaStoreBench : bench::BenchApp {
  // `n` ideas with three tags each; every idea has an image copy and every
  // third also a link; one in a hundred has "周报" in its title.
  void fill(std::int64_t n) {
    app.state().with_db([&](Database& db) {
      if (!db.exec("BEGIN")) std::abort();
      for (std::int64_t i = 0; i < n; ++i) {
        auto id = idea_id(i);
        auto idea = db.prepare_cached(
                          "INSERT INTO inspiration (id, title, content, tags, created_at, updated_at) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?5)")
                        .value();
        idea.bind(1, id)
            .bind(2, i % 100 == 0 ? fmt::format("周报 {}", i) : fmt::format("灵感 {} 关于界面的想法", i))
            .bind(3, i % 2 ? "一段较长的说明文字，记录当时的想法和下一步。" : "")
            .bind(4, R"(["设计","待办","2024"])")
            .bind(5, fmt::format("2024-01-01T00:00:{:02}.{:03}Z", i / 1000 % 60, i % 1000));
        if (!idea.run()) std::abort();
        for (int k = 0; k < (i % 3 == 0 ? 2 : 1); ++k) {
          auto att = db.prepare_cached(
                           "INSERT INTO inspiration_attachment (id, idea_id, kind, name, source_path, "
                           "local_path, url, position, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                           "?8, 'c')")
                         .value();
          using Text = std::optional<std::string>;
          att.bind(1, fmt::format("{}-a{}", id, k))
              .bind(2, id)
              .bind(3, k == 0 ? "image" : "link")
              .bind(4, k == 0 ? "截图.png" : "https://example.org/page")
              .bind(5, k == 0 ? Text("/home/user/截图.png") : std::nullopt)
              .bind(6, k == 0 ? Text("assets/" + id + "/x.png") : std::nullopt)
              .bind(7, k == 1 ? Text("https://example.org/page") : std::nullopt)
              .bind(8, k);
          if (!att.run()) std::abort();
        }
      }
      if (!db.exec("COMMIT")) std::abort();
    });
  }
};

constexpr std::int64_t kIdeas = 10000;

// Every column of the ideas (optionally those matching `pattern`, with the
// same condition list_ideas uses) and of all attachments, read as text and
// copied into one buffer sized ahead (see bench::copy_rows).
std::int64_t bare_loop(sqlite3* db, const char* pattern) {
  std::string ideas = "SELECT id, title, content, tags, created_at, updated_at FROM inspiration";
  if (pattern)
    ideas +=
        " WHERE(title LIKE ?1 ESCAPE '\\' OR content LIKE ?1 ESCAPE '\\' OR EXISTS (SELECT 1 FROM "
        "inspiration_attachment a WHERE a.idea_id = inspiration.id AND (a.name LIKE ?1 ESCAPE '\\' OR a.url "
        "LIKE ?1 ESCAPE '\\')))";
  ideas += " ORDER BY created_at DESC, rowid DESC";
  const std::string attachments =
      "SELECT id, idea_id, kind, name, source_path, local_path, url, position, created_at FROM "
      "inspiration_attachment ORDER BY position ASC, rowid ASC";
  std::string out;
  reserve_large(out, kIdeas * 512);
  for (const std::string* sql : {static_cast<const std::string*>(&ideas), &attachments}) {
    if (pattern && sql == &attachments) break;  // a search reads the few matches' attachments only
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql->c_str(), -1, &st, nullptr) != SQLITE_OK) std::abort();
    if (pattern && sql == &ideas) sqlite3_bind_text(st, 1, pattern, -1, SQLITE_STATIC);
    bench::copy_rows(st, out);
    sqlite3_finalize(st);
  }
  return static_cast<std::int64_t>(out.size());
}

template <class Bare, class F>
void against(benchmark::State& state, IdeaStoreBench& b, Bare&& bare, F&& call) {
  double bare_seconds =
      b.app.state().with_db([&](Database& db) { return bench::mean_seconds([&] { return bare(db.raw()); }); });
  bench::report_against(state, bare_seconds, call);
}

// list_ideas itself: every idea with its attachments, under the lock.
void BM_ListIdeas(benchmark::State& state) {
  IdeaStoreBench b;
  b.fill(kIdeas);
  against(
      state, b, [](sqlite3* db) { return bare_loop(db, nullptr); },
      [&] { b.app.state().with_db([](Database& db) { benchmark::DoNotOptimize(list_ideas(db, std::nullopt)); }); });
}

// The command through the dispatcher, answered as the text the page receives.
void BM_IdeaListCommand(benchmark::State& state) {
  IdeaStoreBench b;
  b.fill(kIdeas);
  against(
      state, b, [](sqlite3* db) { return bare_loop(db, nullptr); },
      [&] { benchmark::DoNotOptimize(b.call("idea_list", Json::object())); });
}

// A fresh process's first idea_list, and another's first bare loop over the
// same store: each times its one call alone (bench/first_read.sh).
void BM_IdeaListOnce(benchmark::State& state) {
  IdeaStoreBench b;
  b.fill(kIdeas);
  for (auto _ : state) benchmark::DoNotOptimize(b.call("idea_list", Json::object()));
}

void BM_BareIdeaLoopOnce(benchmark::State& state) {
  IdeaStoreBench b;
  b.fill(kIdeas);
  b.app.state().with_db([&](Database& db) {
    for (auto _ : state) benchmark::DoNotOptimize(bare_loop(db.raw(), nullptr));
  });
}

// A search for a word in 1 % of the titles, through the dispatcher.
void BM_SearchIdeas(benchmark::State& state) {
  IdeaStoreBench b;
  b.fill(kIdeas);
  against(
      state, b, [](sqlite3* db) { return bare_loop(db, "%周报%"); },
      [&] {
        benchmark::DoNotOptimize(b.call("idea_list", Json{{"query", "周报"}}));
      });
}

// 50 ideas, each of the 49 sources with one archived file, merged into the
// first: against the same statements in one transaction and the same
// renames and folder removals done bare. The ideas are made again, off the
// clock, each time.
void BM_MergeFiftyIdeas(benchmark::State& state) {
  IdeaStoreBench b;
  b.fill(kIdeas);
  auto inspiration = b.app.data_dir().current() / "inspiration";
  const std::int64_t base = 1000000;
  auto make = [&] {
    b.app.state().with_db([&](Database& db) {
      if (!db.exec("BEGIN")) std::abort();
      for (std::int64_t i = 0; i < 50; ++i) {
        auto id = idea_id(base + i);
        if (!db.exec(fmt::format("INSERT INTO inspiration (id, title, content, tags, created_at, updated_at) VALUES "
                                 "('{}', 'm{}', 'text {}', '[\"t{}\"]', 'c', 'u')",
                                 id, i, i, i % 5)))
          std::abort();
        if (i == 0) continue;
        fs::create_directories(inspiration / "assets" / id);
        std::ofstream(inspiration / "assets" / id / "f.png") << std::string(4096, 'x');
        if (!db.exec(fmt::format("INSERT INTO inspiration_attachment (id, idea_id, kind, name, local_path, position, "
                                 "created_at) VALUES ('{}-a', '{}', 'image', 'f.png', 'assets/{}/f.png', 0, 'c')",
                                 id, id, id)))
          std::abort();
      }
      if (!db.exec("COMMIT")) std::abort();
    });
  };
  auto clear = [&] {
    b.app.state().with_db([&](Database& db) {
      for (std::int64_t i = 0; i < 50; ++i) {
        auto id = idea_id(base + i);
        (void)db.exec(fmt::format("DELETE FROM inspiration WHERE id = '{}'", id));
        (void)db.exec(fmt::format("DELETE FROM inspiration_attachment WHERE idea_id = '{}'", id));
        fs::remove_all(inspiration / "assets" / id);
      }
    });
  };
  std::vector<std::string> sources;
  for (std::int64_t i = 1; i < 50; ++i) sources.push_back(idea_id(base + i));
  const std::string target = idea_id(base);

  // The bare form: the rows moved and deleted in one transaction, the files renamed.
  double bare = 0;
  for (int run = 0; run < 3; ++run) {
    make();
    auto start = std::chrono::steady_clock::now();
    b.app.state().with_db([&](Database& db) {
      sqlite3* raw = db.raw();
      sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
      fs::create_directories(inspiration / "assets" / target);
      for (const auto& id : sources) {
        std::rename((inspiration / "assets" / id / "f.png").c_str(),
                    (inspiration / "assets" / target / (id + ".png")).c_str());
        sqlite3_exec(
            raw,
            fmt::format("UPDATE inspiration_attachment SET idea_id = '{}' WHERE idea_id = '{}'", target, id).c_str(),
            nullptr, nullptr, nullptr);
        sqlite3_exec(raw, fmt::format("DELETE FROM inspiration WHERE id = '{}'", id).c_str(), nullptr, nullptr,
                     nullptr);
      }
      sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
      for (const auto& id : sources) fs::remove_all(inspiration / "assets" / id);
    });
    bare += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    clear();
  }
  bare /= 3;

  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    make();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    if (!merge_ideas(b.app, target, sources)) std::abort();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    b.fake.take_events();
    clear();
    state.ResumeTiming();
  }
  state.counters["x_bare_merge"] = total / double(state.iterations()) / bare;
}

BENCHMARK(BM_ListIdeas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdeaListCommand)->Unit(benchmark::kMillisecond);
// One call per process, as the library's first open after a start meets it (bench/first_read.sh).
BENCHMARK(BM_IdeaListOnce)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareIdeaLoopOnce)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchIdeas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeFiftyIdeas)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
