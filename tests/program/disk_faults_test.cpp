// Writes of every kind on a full disk and in a read-only data folder: the
// caller gets a clear error and what was stored stays as it was.
//
// The data folder is a small tmpfs (the full disk) or a read-only bind mount
// of itself, both in a mount namespace of this test process alone, so
// nothing is left mounted if the test dies. That needs root (CI and the set-up
// run as root); elsewhere the test is skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/backup_export.hpp"
#include "data/daily_snapshot.hpp"
#include "support/app_fixture.hpp"
#include "support/private_mounts.hpp"
#include "support/temp_dir.hpp"

namespace vq {
namespace {

namespace fs = std::filesystem;

// Fills the file system holding `folder` to its last byte.
void fill(const fs::path& folder) { ASSERT_TRUE(test::fill_file_system(folder)); }

class DiskFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!test::private_mounts(why)) GTEST_SKIP() << "needs root for its own mounts " << why;
    app_ = std::make_unique<test::AppFixture>([](platform::FakePlatform&) {
      // The whole data home is a 16 MiB file system of its own.
      const char* home = std::getenv("XDG_DATA_HOME");
      ASSERT_EQ(::mount("tmpfs", home, "tmpfs", 0, "size=16m"), 0) << std::strerror(errno);
    });
    seed();
  }

  // Our mounts go before the fixture removes its folder (they would die with
  // the process anyway, but leave the folder behind).
  void TearDown() override {
    if (!app_) return;
    std::string home = std::getenv("XDG_DATA_HOME");
    while (::umount2(home.c_str(), MNT_DETACH) == 0) {
    }
    app_.reset();
  }

  test::AppFixture& app() { return *app_; }
  fs::path home() { return app().data_dir().parent_path(); }

  std::string id_of(const test::CallResult& r, const char* key = "id") {
    EXPECT_TRUE(r.ok) << r.error();
    return r.ok ? r.value[key].get<std::string>() : std::string();
  }

  // One of everything a write below changes.
  void seed() {
    task_ = id_of(app().call("create_task", {{"input", {{"title", "seed"}}}}));
    idea_ = id_of(app().call("idea_create", {{"content", "seed"}}));
    canvas_ = id_of(app().call("canvas_create", {{"title", "seed"}}));
    board_ = id_of(app().call("inspiration_create", {{"title", "seed"}}), "iid");
    ASSERT_TRUE(app().call("task_attachment_add_blob", blob_args()).ok);
    ASSERT_TRUE(app().call("canvas_save_json", {{"id", canvas_}, {"canvasJson", R"({"elements":[]})"}}).ok);
    write_daily_snapshot(app().app());
    ASSERT_FALSE(app().call("list_tasks").value.empty());
    // A backup of this state, outside the data folder; changed since, so
    // that an import that went through would show.
    ASSERT_TRUE(export_backup_to(app().app(), archive_dir_.path() / "backup.zip"));
    auto snapshots = snapshots_newest_first(app().data_dir() / "backups");
    ASSERT_FALSE(snapshots.empty());
    fs::copy_file(snapshots.front(), archive_dir_.path() / "backup.json");
    ASSERT_TRUE(app().call("update_task", {{"id", task_}, {"patch", {{"title", "since the backup"}}}}).ok);
  }

  Json blob_args() {
    return {{"taskId", task_}, {"name", "a.png"}, {"ext", "png"}, {"dataBase64", std::string(40000, 'A')}};
  }

  struct Write {
    const char* kind;
    std::string command;
    Json args;
    // True when the write must make a new file (it cannot succeed through
    // files the program already holds open).
    bool new_file;
  };
  std::vector<Write> writes() {
    std::string scene = R"({"elements":[)" + std::string(200000, ' ') + "]}";
    return {
        {"task", "create_task", {{"input", {{"title", "new"}, {"note", std::string(100000, 'n')}}}}, false},
        {"task change", "update_task", {{"id", task_}, {"patch", {{"title", "changed"}}}}, false},
        {"settings", "update_settings", {{"patch", {{"pos_x", 123}, {"dock", std::string(100000, 'd')}}}}, false},
        {"idea", "idea_create", {{"content", "new idea"}}, false},
        {"canvas", "canvas_save_json", {{"id", canvas_}, {"canvasJson", scene}}, false},
        {"attachment", "task_attachment_add_blob", blob_args(), true},
        {"canvas picture",
         "canvas_asset_save",
         {{"canvasId", canvas_}, {"name", "p.png"}, {"dataBase64", std::string(40000, 'A')}},
         true},
        {"board",
         "inspiration_block_add",
         {{"iid", board_},
          {"block", {{"id", "k1"}, {"kind", "text"}, {"x", 0.0}, {"y", 0.0}, {"w", 1.0}, {"h", 1.0}, {"text", "t"}}}},
         true},
        {"export", "canvas_export_png", {{"fileName", "w"}, {"dataBase64", std::string(40000, 'A')}}, true},
    };
  }

  // What is stored: every row of every table, every file with its bytes
  // (not the database's own files, nor folders an unfinished write made).
  // The daily snapshots only when asked: every start writes the day's anew.
  std::string stored(bool with_snapshots = false) {
    std::string out;
    for (const char* table : {"tasks", "task_attachment", "task_exceptions", "settings", "folders", "inspiration",
                              "inspiration_attachment", "project_canvas"}) {
      auto columns = app().scalar(std::string("SELECT group_concat('quote(' || name || ')', '||'',''||') FROM "
                                              "pragma_table_info('") +
                                  table + "')");
      out += table + std::string(":") +
             app().scalar("SELECT group_concat(" + columns + ", char(10)) FROM (SELECT * FROM " + table +
                          " ORDER BY rowid)") +
             "\n";
    }
    std::map<std::string, std::string> files;
    for (auto& e : fs::recursive_directory_iterator(home())) {
      auto name = e.path().filename().string();
      if (!e.is_regular_file() || name == "filler" || name.starts_with("data.db")) continue;
      if (!with_snapshots && e.path().parent_path().filename() == "backups") continue;
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    for (const auto& [path, bytes] : files) out += path + " " + std::to_string(std::hash<std::string>{}(bytes)) + "\n";
    return out;
  }

  // Every write under the fault: an error that says what happened and nothing
  // changed, or (only through files already open) success that is stored.
  void write_under_fault(const std::vector<std::string>& reasons) {
    app().platform().set_default_dialog_answer(std::vector<fs::path>{home() / "export.png"});
    for (const auto& w : writes()) {
      auto before = stored();
      auto r = app().call(w.command, w.args);
      if (r.ok && !w.new_file) {
        EXPECT_NE(stored(), before) << w.kind << " answered ok but stored nothing";
        continue;
      }
      EXPECT_FALSE(r.ok) << w.kind << " answered ok: " << r.value.dump().substr(0, 200);
      bool says_why = false;
      for (const auto& reason : reasons) says_why = says_why || r.error().find(reason) != std::string::npos;
      EXPECT_TRUE(says_why) << w.kind << ": " << r.error();
      EXPECT_EQ(stored(), before) << w.kind;
    }
    // A snapshot that cannot be written leaves the day's earlier one whole.
    auto snapshots_before = stored(true);
    write_daily_snapshot(app().app());
    EXPECT_EQ(stored(true), snapshots_before) << "snapshot";
    backups_under_fault(reasons);
  }

  // The backup commands answer their failures inside the reply; the import
  // also stops when the safety snapshot before it cannot be written, and the
  // data-folder move leaves the old folder in use.
  void backups_under_fault(const std::vector<std::string>& reasons) {
    auto says_why = [&](const std::string& error) {
      for (const auto& reason : reasons)
        if (error.find(reason) != std::string::npos) return true;
      return false;
    };
    struct Step {
      const char* kind;
      std::string command;
      Json args;
      std::optional<fs::path> chosen;
    } steps[] = {
        {"backup export", "backup_export", Json::object(), home() / "backup.zip"},
        {"backup import", "backup_import", Json::object(), archive_dir_.path() / "backup.zip"},
        // No files to unpack: only the safety snapshot can fail before the rows.
        {"backup import of a document", "backup_import", Json::object(), archive_dir_.path() / "backup.json"},
        {"data-folder move", "change_data_dir", {{"path", (home() / "moved").string()}}, std::nullopt},
    };
    auto title = app().scalar("SELECT title FROM tasks WHERE id = '" + task_ + "'");
    for (const auto& step : steps) {
      auto before = stored(true);
      if (step.chosen) app().platform().queue_dialog_answer(std::vector<fs::path>{*step.chosen});
      auto r = app().call(step.command, step.args);
      std::string error = r.ok ? (r.value.is_object() && r.value.value("ok", true) == false ? r.value.value("error", "")
                                                                                            : std::string())
                               : r.error();
      EXPECT_FALSE(error.empty()) << step.kind << " answered " << r.value.dump().substr(0, 200);
      EXPECT_TRUE(says_why(error)) << step.kind << ": " << error;
      EXPECT_EQ(stored(true), before) << step.kind;
    }
    EXPECT_EQ(app().platform().restarts(), 0);
    EXPECT_FALSE(app().app().data_dir().custom_dir()) << "the move is not recorded";
    EXPECT_EQ(app().scalar("SELECT title FROM tasks WHERE id = '" + task_ + "'"), title) << "nothing imported";
  }

  // After the fault: the program starts on what is stored, the file is
  // whole and every attachment row has its file.
  void restart_and_check() {
    auto before = stored();
    app().restart();
    EXPECT_EQ(app().scalar("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(stored(), before);
    for (const auto& w : writes()) {
      if (!w.new_file) continue;
      EXPECT_TRUE(app().call(w.command, w.args).ok) << w.kind << " works again";
    }
  }

  test::TempDir archive_dir_;
  std::unique_ptr<test::AppFixture> app_;
  std::string task_, idea_, canvas_, board_;
};

TEST_F(DiskFaults, FullDisk) {
  // The log empty, so that any write needs room the disk no longer has.
  app().exec("PRAGMA wal_checkpoint(TRUNCATE)");
  fill(home());
  write_under_fault({"No space left on device", "database or disk is full"});
  fs::remove(home() / "filler");
  restart_and_check();
}

// Room for the database's copy but not for everything after it: the move
// fails, the old folder stays in use and the chosen one is left empty.
TEST_F(DiskFaults, DataFolderMoveThatRunsOutOfRoom) {
  app().exec("PRAGMA wal_checkpoint(TRUNCATE)");
  auto db_size = fs::file_size(app().data_dir() / "data.db");
  auto before = stored(true);
  fill(home());
  fs::resize_file(home() / "filler", fs::file_size(home() / "filler") - db_size - 2 * 4096);
  auto target = home() / "moved";
  auto r = app().call("change_data_dir", {{"path", target.string()}});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error().find("No space left on device"), std::string::npos) << r.error();
  EXPECT_TRUE(fs::is_empty(target));
  EXPECT_EQ(app().platform().restarts(), 0);
  fs::remove(home() / "filler");
  EXPECT_EQ(stored(true), before);
  app().restart();
  EXPECT_EQ(app().data_dir(), app().app().data_dir().default_dir());
  EXPECT_EQ(app().scalar("SELECT title FROM tasks WHERE id = '" + task_ + "'"), "since the backup");
}

TEST_F(DiskFaults, ReadOnlyDataFolder) {
  auto folder = home();
  ASSERT_EQ(test::mount_read_only(folder), "");
  write_under_fault({"Read-only file system", "readonly database"});
  ASSERT_EQ(::umount2(folder.c_str(), MNT_DETACH), 0);
  restart_and_check();
}

}  // namespace
}  // namespace vq
