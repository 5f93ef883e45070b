#include "op_kills.hpp"

#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child.hpp"
#include "disk_state.hpp"

namespace durability {
namespace {

namespace fs = std::filesystem;

constexpr auto kSetUpPatience = std::chrono::seconds(20);
constexpr const char* kArchivedDnd = "21:43";
constexpr size_t kArchivedFileBytes = 2 << 20;
// A move's copy takes milliseconds and its hold after the restart more than
// a second: kills are aimed at the first part.
constexpr int kMoveKillWindowUs = 80000;

class OpSuite {
 public:
  OpSuite(fs::path invoke, fs::path home, unsigned seed)
      : invoke_(std::move(invoke)), home_(std::move(home)), archive_(home_ / "archive.zip"), rng_(seed) {}

  // The archive every import takes: tasks with files, an idea with a file, a
  // board and a setting of its own.
  void prepare() {
    Child child(invoke_, home_, archive_);
    for (int i = 0; i < 3; ++i) {
      auto task = ask(child, "create_task", {{"input", {{"title", "archived-" + std::to_string(i)}}}});
      // Large enough that an import's files take a while to be staged.
      if (task.is_object())
        attach(child, "task_attachment_add_blob", "taskId", task["id"].get<std::string>(), kArchivedFileBytes);
    }
    auto idea = ask(child, "idea_create", {{"title", "archived idea"}, {"content", "x"}});
    if (idea.is_object()) attach(child, "attachment_add_blob", "ideaId", idea["id"].get<std::string>());
    auto board = ask(child, "inspiration_create", {{"title", "archived board"}});
    if (board.is_object()) board_iid_ = board["iid"].get<std::string>();
    ask(child, "update_settings", {{"patch", {{"dnd_start", kArchivedDnd}}}});
    ask(child, "backup_export", Json::object());
  }

  void round() {
    int n = ++counter_;
    int op = pick(0, 2);
    std::string marker, dnd = fmt_hhmm(n), target;
    std::vector<std::string> ideas;
    {
      Child child(invoke_, home_, archive_);
      auto task = ask(child, "create_task", {{"input", {{"title", "round-" + std::to_string(n)}}}});
      if (task.is_object()) marker = task["id"].get<std::string>();
      ask(child, "update_settings", {{"patch", {{"dnd_start", dnd}}}});
      Json args;
      std::string cmd;
      int window_us = 0;
      if (op == 0) {
        for (int i = 0; i < 3; ++i) {
          auto idea = ask(child, "idea_create", {{"title", "m" + std::to_string(i)}, {"content", "c"}});
          if (!idea.is_object()) continue;
          ideas.push_back(idea["id"].get<std::string>());
          for (int k = 0; k < 2; ++k) attach(child, "attachment_add_blob", "ideaId", ideas.back());
        }
        if (ideas.size() != 3) return;
        cmd = "idea_merge";
        args = {{"targetId", ideas[0]}, {"sourceIds", {ideas[1], ideas[2]}}};
        ++figures_.merges;
      } else if (op == 1) {
        // The archive's tasks (and their files) go first, so that the import
        // brings files that are not in place yet.
        auto listed = ask(child, "list_tasks", Json::object());
        if (listed.is_object() && listed["tasks"].is_array())
          for (const auto& listed_task : listed["tasks"])
            if (listed_task.value("title", "").starts_with("archived-"))
              ask(child, "delete_task", {{"id", listed_task["id"]}});
        cmd = "backup_import";
        args = Json::object();
        ++figures_.imports;
      } else {
        // Each time into a new empty folder, as a user picks one.
        cmd = "change_data_dir";
        args = {{"path", (home_ / "moved" / std::to_string(n)).string()}};
        window_us = kMoveKillWindowUs;
        ++figures_.moves;
      }
      // The first of each kind runs to its end: its time aims the kills.
      if (window_us == 0)
        window_us = answered_[op] == 0 ? static_cast<int>(std::chrono::microseconds(kSetUpPatience).count())
                                       : static_cast<int>(2 * mean_us_[op]) + 1;
      // During an import or a move, a one-call process on the same folder,
      // started up to its own start-up time before the operation (so that it
      // asks for the folder's lock somewhere in the operation) or after.
      std::optional<Child> waiter;
      int lead_us = static_cast<int>(mean_start_us_);
      int waiter_offset = op != 0 ? pick(-lead_us, window_us) : window_us + 1;
      if (waiter_offset < 0) {
        waiter.emplace(invoke_, home_, archive_, "waiter", "get_settings");
        std::this_thread::sleep_for(std::chrono::microseconds(-waiter_offset));
      }
      auto sent = Clock::now();
      auto kill_at = sent + std::chrono::microseconds(pick(0, window_us));
      std::optional<Json> reply;
      if (!waiter && sent + std::chrono::microseconds(waiter_offset) < kill_at) {
        reply = child.call(cmd, args, sent + std::chrono::microseconds(waiter_offset));
        if (!reply) {
          // The folder itself keeps the waiter out, not the lock file.
          if (pick(0, 1) == 1) {
            std::error_code ec;
            if (fs::remove(data_dir() / "data-folder.lock", ec)) ++figures_.locks_deleted;
          }
          waiter.emplace(invoke_, home_, archive_, "waiter", "get_settings");
          reply = child.reply(kill_at);
        }
      } else {
        reply = child.call(cmd, args, kill_at);
      }
      if (reply) {
        ++figures_.finished;
        if (op != 2) {
          ++answered_[op];
          mean_us_[op] +=
              (std::chrono::duration<double, std::micro>(Clock::now() - sent).count() - mean_us_[op]) / answered_[op];
        }
      }
      child.kill();
      ++figures_.kills;
      if (waiter) {
        // Killed in turn: still waiting, completing the import left, or done.
        ++figures_.waiters;
        if (waiter->reply(Clock::now() + std::chrono::microseconds(pick(0, lead_us)))) ++figures_.waiters_started;
        waiter->kill();
      }
    }
    restart();
    check(op, marker, dnd, ideas);
  }

  const OpFigures& figures() const { return figures_; }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  static std::string fmt_hhmm(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", n % 20, n % 60);
    return text;
  }
  fs::path default_dir() const { return home_ / "xdg" / "com.velquist.widget"; }
  // The folder config.json names, as the next start reads it.
  fs::path data_dir() const {
    auto text = read_file(default_dir() / "config.json");
    if (!text) return default_dir();
    auto doc = Json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("data_dir") || !doc["data_dir"].is_string()) return default_dir();
    return fs::path(doc["data_dir"].get<std::string>());
  }

  Json ask(Child& child, const std::string& cmd, const Json& args) {
    auto reply = child.call(cmd, args, Clock::now() + kSetUpPatience);
    if (!reply || !(*reply)["ok"].get<bool>()) {
      if (++figures_.refused <= 5)
        std::cerr << "[durability] " << cmd << " refused: " << (reply ? (*reply)["error"].dump() : "no answer") << "\n";
      return nullptr;
    }
    return (*reply)["value"];
  }

  void attach(Child& child, const char* cmd, const char* owner_key, const std::string& owner, size_t size = 4096) {
    std::string bytes(size, static_cast<char>('a' + counter_ % 26));
    ask(child, cmd, {{owner_key, owner}, {"name", "f.png"}, {"ext", "png"}, {"dataBase64", base64(bytes)}});
  }

  // One start, which completes or drops an interrupted import, then a call
  // to know it has finished starting.
  void restart() {
    auto begun = Clock::now();
    Child child(invoke_, home_, archive_);
    if (!child.call("get_settings", Json::object(), Clock::now() + kSetUpPatience)) {
      ++figures_.integrity_failures;
      std::cerr << "[durability] op kill " << figures_.kills << ": no start: " << child.stderr_text() << "\n";
      return;
    }
    ++starts_;
    mean_start_us_ +=
        (std::chrono::duration<double, std::micro>(Clock::now() - begun).count() - mean_start_us_) / starts_;
  }

  void fail(int& figure, const std::string& what) {
    ++figure;
    std::cerr << "[durability] op kill " << figures_.kills << ": " << what << "\n";
  }

  void check(int op, const std::string& marker, const std::string& dnd, const std::vector<std::string>& ideas) {
    fs::path dir = data_dir();
    DiskState disk(dir);
    if (auto verdict = disk.integrity(); verdict != "ok") fail(figures_.integrity_failures, verdict);
    for (const auto& id : disk.rows_without_file()) fail(figures_.rows_without_file, "row without its file " + id);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (name.ends_with(".part") || name == "import-staging" || name == "import-journal.json" ||
          name == "merge-staging")
        fail(figures_.leftovers, "left behind: " + it->path().string());
    }
    bool marker_kept = !marker.empty() && disk.text("SELECT id FROM tasks WHERE id = ?1", marker).has_value();
    if (op == 0 && ideas.size() == 3) {
      std::string sql =
          "SELECT COUNT(*) FROM inspiration_attachment WHERE idea_id IN (?1, '" + ideas[1] + "', '" + ideas[2] + "')";
      std::string count = disk.text(sql.c_str(), ideas[0]).value_or("");
      if (count != "6") fail(figures_.lost, "merged attachments: " + count + " of 6");
    } else if (op == 1) {
      // All old (this round's task and setting) or all new (the archive's).
      auto stored = disk.text("SELECT value FROM settings WHERE key = ?1", "dnd_start").value_or("");
      bool settings_new = stored.find(kArchivedDnd) != std::string::npos;
      bool settings_old = stored.find(dnd) != std::string::npos;
      bool rows_new = !marker_kept && disk.text("SELECT id FROM tasks WHERE title = ?1", "archived-0").has_value();
      bool boards_new = board_iid_.empty() || disk.board_holds(board_iid_);
      bool whole = rows_new ? (settings_new && boards_new) : (marker_kept && settings_old);
      if (!whole)
        fail(figures_.mixed_imports,
             "import half done: rows " + std::string(rows_new ? "new" : "old") + ", dnd_start " + stored);
    } else if (op == 2 && !marker_kept) {
      fail(figures_.lost, "the moved data: task " + marker + " not in " + dir.string());
    }
  }

  fs::path invoke_, home_, archive_;
  std::mt19937 rng_;
  int counter_ = 0;
  std::string board_iid_;
  double mean_us_[3] = {0, 0, 0};
  double mean_start_us_ = 0;  // a start and its first answer
  long starts_ = 0;
  long answered_[3] = {0, 0, 0};
  OpFigures figures_;
};

}  // namespace

OpFigures run_op_kills(const fs::path& invoke, const fs::path& home, unsigned seed, int kills) {
  OpSuite suite(invoke, home, seed);
  suite.prepare();
  for (int i = 0; i < kills; ++i) suite.round();
  return suite.figures();
}

}  // namespace durability
