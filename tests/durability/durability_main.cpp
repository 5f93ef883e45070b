// The durability suite: streams the pages' writes (tasks, folders, settings,
// ideas, canvas saves, task attachments, the board store) through the
// program's command layer in a child process, kills it with SIGKILL at a
// random moment, and checks what is on disk before the next start: every
// acknowledged change present, PRAGMA integrity_check ok, no torn canvas
// scene or board file, no attachment row without its file.
//
// A round makes at most a fixed number of writes; after its kill, that
// round's writes and a sample of the older ones are checked, and every one
// once more at the end: the run's length does not grow with how much a fast
// machine manages to acknowledge.
//
// Then `--op-kills` more kills land inside an idea merge, a backup import and
// a data-folder move, some while a second process waits for the data folder's
// lock (op_kills.hpp).
//
//   velquist_durability [--kills N] [--op-kills M] [--seed S] [--invoke PATH] [--keep]
//
// Exit status 0 only when nothing was lost or damaged.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "child.hpp"
#include "disk_state.hpp"
#include "op_kills.hpp"

namespace fs = std::filesystem;
using namespace durability;

namespace {

// One value a write sets. `acked` is what an answered write left; `pending`
// what the call in flight at the kill would leave. After a kill the disk
// must hold one of the two (or nothing, for a creation never answered).
struct Fact {
  std::optional<std::string> acked;
  std::optional<std::string> pending;
};

struct Figures {
  int kills = 0;
  long acknowledged = 0;  // answered writes
  long checked = 0;       // fact checks after kills
  long lost = 0;
  int integrity_failures = 0;
  int torn = 0;
  int rows_without_file = 0;
  int refused = 0;  // writes answered with an error
};

class Suite {
 public:
  Suite(fs::path invoke, fs::path home, unsigned seed)
      : invoke_(std::move(invoke)), home_(std::move(home)), rng_(seed) {}

  void round() {
    Child child(invoke_, home_);
    touched_.clear();
    // From the start of the child: start-up itself writes (schema, snapshot).
    auto deadline = Clock::now() + std::chrono::milliseconds(pick(20, 1500));
    // A fixed number of writes a round, so what a fast machine acknowledges
    // (and the checks after it) stays bounded.
    int left = kWritesPerRound;
    while (left > 0 && Clock::now() < deadline) {
      --left;
      if (!write_one(child, deadline)) break;
    }
    if (left == 0 && Clock::now() < deadline) {
      // The budget ran out first: one more write, killed at a random point of
      // its usual run time.
      auto in_flight = std::chrono::microseconds(pick(0, static_cast<int>(2 * mean_latency_us()) + 1));
      write_one(child, Clock::now() + in_flight);
    }
    child.kill();
    ++figures_.kills;
    check(false);
  }

  // Every fact once more, after the last kill.
  void final_check() { check(true); }

  const Figures& figures() const { return figures_; }
  fs::path data_dir() const { return home_ / "xdg" / "com.velquist.widget"; }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  template <class T>
  const T& any_of(const std::vector<T>& items) {
    return items[static_cast<size_t>(pick(0, (int)items.size() - 1))];
  }

  // One call; false when it did not answer before the deadline.
  bool send(Child& child, const std::string& cmd, const Json& args, Clock::time_point deadline, Json& value) {
    auto sent = Clock::now();
    auto reply = child.call(cmd, args, deadline);
    if (!reply) return false;
    latency_us_ += std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
    ++answered_;
    if (!(*reply)["ok"].get<bool>()) {
      if (++figures_.refused <= 5) std::cerr << "[durability] " << cmd << " refused: " << (*reply)["error"] << "\n";
      value = nullptr;
      return true;
    }
    value = (*reply)["value"];
    return true;
  }

  // A write that sets `key` to `expected`: pending while in flight, acked
  // once answered.
  bool change(Child& child, const std::string& key, const std::string& expected, const std::string& cmd,
              const Json& args, Clock::time_point deadline) {
    touch(key);
    facts_[key].pending = expected;
    Json value;
    if (!send(child, cmd, args, deadline, value)) return false;
    if (!value.is_null()) {
      facts_[key].acked = expected;
      ++figures_.acknowledged;
    }
    facts_[key].pending.reset();
    return true;
  }

  // A write that makes a new record named by its reply.
  bool create(Child& child, const std::string& prefix, const char* id_key, const std::string& expected,
              const std::string& cmd, const Json& args, Clock::time_point deadline, std::vector<std::string>* ids) {
    Json value;
    if (!send(child, cmd, args, deadline, value)) return false;
    if (value.is_object() && value.contains(id_key)) {
      std::string id = value[id_key].is_string() ? value[id_key].get<std::string>() : value[id_key].dump();
      touch(prefix + id);
      facts_[prefix + id].acked = expected;
      ++figures_.acknowledged;
      if (ids) ids->push_back(id);
      // A new canvas holds the scene it was made with until its first save.
      if (value.contains("canvas_json")) {
        touch("canvas:" + id);
        facts_["canvas:" + id].acked = value["canvas_json"].get<std::string>();
      }
    }
    return true;
  }

  bool write_one(Child& child, Clock::time_point deadline) {
    std::string n = std::to_string(++counter_);
    switch (pick(0, 8)) {
      case 0:
        return create(child, "task:", "id", "t" + n, "create_task", {{"input", {{"title", "t" + n}}}}, deadline,
                      &tasks_);
      case 1: {
        if (tasks_.empty()) return true;
        const auto& id = any_of(tasks_);
        return change(child, "task:" + id, "u" + n, "update_task", {{"id", id}, {"patch", {{"title", "u" + n}}}},
                      deadline);
      }
      case 2:
        return create(child, "folder:", "id", "f" + n, "create_folder",
                      {{"input", {{"name", "f" + n}, {"category", "work"}}}}, deadline, nullptr);
      case 3:
        return change(child, "setting:pos_x", std::to_string(counter_ % 5000), "update_settings",
                      {{"patch", {{"pos_x", counter_ % 5000}}}}, deadline);
      case 4:
        return create(child, "idea:", "id", "c" + n, "idea_create", {{"title", "i" + n}, {"content", "c" + n}},
                      deadline, nullptr);
      case 5: {
        if (canvases_.size() < 3)
          return create(child, "canvas-made:", "id", "", "canvas_create", {{"title", "w" + n}}, deadline, &canvases_);
        const auto& id = any_of(canvases_);
        // Big enough that a torn write would show.
        Json scene = {{"type", "excalidraw"},
                      {"version", 2},
                      {"n", counter_},
                      {"elements", Json::array()},
                      {"appState", {{"viewBackgroundColor", "#ffffff"}}}};
        for (int i = 0; i < 200; ++i) scene["elements"].push_back({{"id", "e" + std::to_string(i)}, {"text", n}});
        std::string text = scene.dump();
        return change(child, "canvas:" + id, text, "canvas_save_json", {{"id", id}, {"canvasJson", text}}, deadline);
      }
      case 6: {
        if (tasks_.empty()) return true;
        std::string bytes;
        while (bytes.size() < 20000) bytes += "attachment " + n + "\n";
        return create(
            child, "attachment:", "id", bytes, "task_attachment_add_blob",
            {{"taskId", any_of(tasks_)}, {"name", "a" + n + ".png"}, {"ext", "png"}, {"dataBase64", base64(bytes)}},
            deadline, nullptr);
      }
      default: {
        if (boards_.empty())
          return create(child, "board-made:", "iid", "", "inspiration_create", {{"title", "b" + n}}, deadline,
                        &boards_);
        const auto& iid = any_of(boards_);
        std::string bid = "k" + n;
        Json block = {{"id", bid}, {"kind", "text"},  {"x", 1.0},       {"y", 2.0},       {"w", 100.0},
                      {"h", 40.0}, {"text", "x" + n}, {"url", nullptr}, {"path", nullptr}};
        return change(child, "block:" + iid + "/" + bid, "x" + n, "inspiration_block_add",
                      {{"iid", iid}, {"block", block}}, deadline);
      }
    }
  }

  std::optional<std::string> on_disk(const DiskState& disk, const std::string& key) {
    auto colon = key.find(':');
    std::string kind = key.substr(0, colon), id = key.substr(colon + 1);
    if (kind == "task") return disk.text("SELECT title FROM tasks WHERE id = ?1", id);
    if (kind == "folder") return disk.text("SELECT name FROM folders WHERE id = ?1", id);
    if (kind == "idea") return disk.text("SELECT content FROM inspiration WHERE id = ?1", id);
    if (kind == "canvas") return disk.text("SELECT canvas_json FROM project_canvas WHERE id = ?1", id);
    if (kind == "canvas-made") return disk.text("SELECT '' FROM project_canvas WHERE id = ?1", id);
    if (kind == "attachment") return disk.attachment_bytes(id);
    if (kind == "setting") {
      auto v = disk.text("SELECT value FROM settings WHERE key = ?1", id);
      if (!v) return v;
      auto number = Json::parse(*v, nullptr, false);
      if (!number.is_number()) return v;
      return std::to_string(static_cast<long long>(number.get<double>()));
    }
    if (kind == "board-made") return disk.board_holds(id) ? std::optional<std::string>("") : std::nullopt;
    if (kind == "block") {
      auto slash = id.find('/');
      return disk.block_text(id.substr(0, slash), id.substr(slash + 1));
    }
    return std::nullopt;
  }

  void check(bool everything) {
    DiskState disk(data_dir());
    if (!disk.opened()) {
      if (figures_.acknowledged > 0) {
        ++figures_.integrity_failures;
        std::cerr << "[durability] kill " << figures_.kills << ": " << disk.integrity() << "\n";
      }
      return;
    }
    if (auto verdict = disk.integrity(); verdict != "ok") {
      ++figures_.integrity_failures;
      std::cerr << "[durability] kill " << figures_.kills << ": integrity_check: " << verdict << "\n";
    }
    for (const auto& id : disk.torn_canvases()) {
      ++figures_.torn;
      std::cerr << "[durability] kill " << figures_.kills << ": torn canvas " << id << "\n";
    }
    if (!disk.board_file_whole()) {
      ++figures_.torn;
      std::cerr << "[durability] kill " << figures_.kills << ": torn inspirations.json\n";
    }
    for (const auto& id : disk.rows_without_file()) {
      ++figures_.rows_without_file;
      std::cerr << "[durability] kill " << figures_.kills << ": attachment row without its file " << id << "\n";
    }
    // This round's writes, and a sample of the older ones (all of them at the
    // end): an older value can only change if a later write of the same key
    // was lost, which that key's own round checks.
    std::vector<std::string> keys(touched_.begin(), touched_.end());
    if (everything || all_keys_.size() <= kOlderSample) {
      keys = all_keys_;
    } else {
      for (size_t i = 0; i < kOlderSample; ++i) keys.push_back(any_of(all_keys_));
    }
    for (const auto& key : keys) {
      auto& fact = facts_[key];
      auto actual = on_disk(disk, key);
      bool fine = actual == fact.acked || (fact.pending && actual == fact.pending);
      if (fact.acked || fact.pending) ++figures_.checked;
      if (!fine) {
        ++figures_.lost;
        std::cerr << "[durability] kill " << figures_.kills << ": " << key.substr(0, 60) << " lost\n";
      }
      // A write in flight at the kill either landed or did not; both are fine.
      fact.acked = actual;
      fact.pending.reset();
    }
  }

  void touch(const std::string& key) {
    if (!facts_.count(key)) all_keys_.push_back(key);
    touched_.insert(key);
  }

  double mean_latency_us() const { return answered_ ? latency_us_ / static_cast<double>(answered_) : 1000.0; }

  static constexpr int kWritesPerRound = 40;
  static constexpr size_t kOlderSample = 64;

  fs::path invoke_;
  fs::path home_;
  std::mt19937 rng_;
  long counter_ = 0;
  std::map<std::string, Fact> facts_;
  std::vector<std::string> all_keys_;
  std::set<std::string> touched_;
  double latency_us_ = 0;
  long answered_ = 0;
  std::vector<std::string> tasks_, canvases_, boards_;
  Figures figures_;
};

}  // namespace

int main(int argc, char** argv) {
  int kills = 100;
  int op_kills = 30;
  unsigned seed = std::random_device{}();
  fs::path invoke = VELQUIST_INVOKE_PATH;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--kills" && i + 1 < argc)
      kills = std::atoi(argv[++i]);
    else if (a == "--op-kills" && i + 1 < argc)
      op_kills = std::atoi(argv[++i]);
    else if (a == "--seed" && i + 1 < argc)
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--invoke" && i + 1 < argc)
      invoke = argv[++i];
    else if (a == "--keep")
      keep = true;
    else {
      std::cerr << "usage: velquist_durability [--kills N] [--op-kills M] [--seed S] [--invoke PATH] [--keep]\n";
      return 2;
    }
  }
  ::signal(SIGPIPE, SIG_IGN);  // a killed child's pipe
  char pattern[] = "/tmp/velquist-durability-XXXXXX";
  if (!::mkdtemp(pattern)) return 2;
  fs::path home = pattern;
  fs::create_directories(home / "xdg");

  auto started = Clock::now();
  Suite suite(invoke, home, seed);
  for (int i = 0; i < kills; ++i) suite.round();
  suite.final_check();
  auto seconds = std::chrono::duration<double>(Clock::now() - started).count();
  auto op_started = Clock::now();
  fs::create_directories(home / "ops" / "xdg");
  OpFigures ops = run_op_kills(invoke, home / "ops", seed, op_kills);
  auto op_seconds = std::chrono::duration<double>(Clock::now() - op_started).count();

  const auto& f = suite.figures();
  std::printf(
      "[durability] kills: %d, acknowledged writes: %ld, checks of acknowledged values: %ld, lost: %ld, "
      "integrity failures: %d, torn files: %d, attachment rows without file: %d, wall time: %.0f s (seed %u)\n",
      f.kills, f.acknowledged, f.checked, f.lost, f.integrity_failures, f.torn, f.rows_without_file, seconds, seed);
  if (f.refused > 0) std::printf("[durability] writes answered with an error: %d\n", f.refused);
  std::printf(
      "[durability] op kills: %d (merges %d, imports %d, moves %d; %d finished first; %d with a second process "
      "waiting for the folder, %d of which started before their own kill, %d after data-folder.lock was deleted), "
      "attachment rows without file: %d, lost: %d, half-done imports: %d, left-over files: %d, integrity failures: %d, "
      "wall time: %.0f s\n",
      ops.kills, ops.merges, ops.imports, ops.moves, ops.finished, ops.waiters, ops.waiters_started, ops.locks_deleted,
      ops.rows_without_file, ops.lost, ops.mixed_imports, ops.leftovers, ops.integrity_failures, op_seconds);
  if (ops.refused > 0) std::printf("[durability] op set-up writes answered with an error: %d\n", ops.refused);
  if (keep)
    std::printf("[durability] data left in %s\n", home.c_str());
  else
    fs::remove_all(home);
  bool sound = f.lost == 0 && f.integrity_failures == 0 && f.torn == 0 && f.rows_without_file == 0 && f.refused == 0 &&
               f.acknowledged > 0 && ops.rows_without_file == 0 && ops.lost == 0 && ops.mixed_imports == 0 &&
               ops.leftovers == 0 && ops.integrity_failures == 0 && ops.refused == 0;
  return sound ? 0 : 1;
}
