// One lock for the data folder, held shared by every process that opens it:
// an import, the completion of one a kill left and a move of the folder run
// only while no other process has it open; a start waits for those, bounded.
// Another process is played by a lock of its own on the same file.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "app/app.hpp"
#include "app/data_folder_hold.hpp"
#include "base/files.hpp"
#include "data/backup_import.hpp"
#include "data/data_dir_move.hpp"
#include "data/data_texts.hpp"
#include "data/import_journal.hpp"
#include "platform/fake/fake_platform.hpp"
#include "program/program_commands.hpp"
#include "program/setup.hpp"
#include "support/temp_dir.hpp"
#include "support/write_file.hpp"

namespace vq {
namespace {

constexpr std::chrono::milliseconds kShortPatience{150};

class DataFolderLock : public ::testing::Test {
 protected:
  FolderLock other_process(FolderLock::Mode mode) {
    fs::create_directories(dir);
    auto lock = FolderLock::open(dir / kDataFolderLockName);
    EXPECT_TRUE(lock.ok());
    EXPECT_TRUE(lock->try_take(mode));
    return std::move(lock).value();
  }
  std::unique_ptr<App> start(Status& s) {
    auto app = std::make_unique<App>(fake, dir, program_commands());
    s = setup_app(*app, {}, kShortPatience);
    app->state().background.stop_and_join();
    return app;
  }
  std::unique_ptr<App> started() {
    Status s;
    auto app = start(s);
    EXPECT_TRUE(s.ok()) << s.error();
    return app;
  }
  // A backup of one task.
  fs::path backup() {
    fs::path doc = home.path() / "in.json";
    test::write_file(
        doc, R"({"version":3,"app":"lumbrook","exported_at":"2026-01-01T00:00:00+00:00","tasks":[)"
             R"({"id":"11111111-1111-4111-8111-111111111111","title":"imported","note":"","is_completed":false,)"
             R"("remind_enabled":true,"priority":0,"category":"other","created_at":"c","attachments":[]}],)"
             R"("folders":[],"settings":null})");
    return doc;
  }
  static std::uint64_t tasks_of(App& app) {
    return app.state().with_db([](Database& db) { return db.count_rows("tasks").value(); });
  }
  // An import and a move by `app` are refused, and change nothing.
  void expect_refused(App& app, const std::string& why) {
    SCOPED_TRACE(why);
    auto imported = import_backup_from(app, backup());
    ASSERT_FALSE(imported.ok());
    EXPECT_EQ(imported.error(), texts::kDataFolderBusy);
    EXPECT_EQ(tasks_of(app), 0u);
    auto moved = migrate_data_dir(app, (home.path() / "moved").string());
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(moved.error(), texts::kDataFolderBusy);
    EXPECT_FALSE(fs::exists(home.path() / "moved"));
    EXPECT_EQ(fake.restarts(), 0);
  }

  test::TempDir home;
  fs::path dir = home.path() / "data";
  platform::FakePlatform fake;
};

// What the other process's import has staged so far is left to it: before,
// this start dropped it, and that import committed rows without their files.
TEST_F(DataFolderLock, AStartWaitsForAnImportUnderWayThenSaysWhyItStopped) {
  auto importing = other_process(FolderLock::Mode::Exclusive);
  test::write_file(import_staging_dir(dir) / "tasks" / "assets" / "t" / "a.png", "staged");
  ImportJournal journal;
  journal.id = "under-way";
  ASSERT_TRUE(write_import_journal(dir, journal));

  auto app = std::make_unique<App>(fake, dir, program_commands());
  auto s = setup_app(*app, {}, kShortPatience);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find("另一个 Velquist 进程正在数据文件夹中导入备份或迁移数据"), std::string::npos) << s.error();
  EXPECT_NE(s.error().find(dir.string()), std::string::npos) << s.error();
  EXPECT_TRUE(fs::exists(import_staging_dir(dir) / "tasks" / "assets" / "t" / "a.png"));
  EXPECT_TRUE(import_pending(dir));
  EXPECT_FALSE(fs::exists(dir / "data.db")) << "nothing opened";
  app.reset();

  // Once the other process has gone, the start drops what it left uncommitted.
  importing.release();
  auto started = start(s);
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_FALSE(import_pending(dir));
  EXPECT_FALSE(fs::exists(import_staging_dir(dir)));
}

// While another process has the folder open, an import and a move are refused
// with the reason and change nothing; alone, the import runs.
TEST_F(DataFolderLock, AnImportOrAMoveWaitsForTheOtherProcessesThenRefuses) {
  Status s;
  auto app = start(s);
  ASSERT_TRUE(s.ok()) << s.error();
  auto open_elsewhere = other_process(FolderLock::Mode::Shared);
  expect_refused(*app, "another process has the folder open");
  EXPECT_FALSE(fs::exists(dir / "backups") && !fs::is_empty(dir / "backups")) << "no before-import copy";

  open_elsewhere.release();
  ASSERT_TRUE(import_backup_from(*app, backup()).ok());
  EXPECT_EQ(tasks_of(*app), 1u);
  // The lock is shared again after it: another process may open the folder.
  EXPECT_TRUE(other_process(FolderLock::Mode::Shared).try_take(FolderLock::Mode::Shared));
}

// A lock file that cannot be opened as one (a folder, a link to nothing)
// keeps no other process out: the start still runs, and an import or a move
// is refused at once rather than run unlocked.
TEST_F(DataFolderLock, WithoutALockFileAnImportOrAMoveIsRefused) {
  const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
      {"a folder", [](const fs::path& lock) { fs::create_directories(lock); }},
      {"a link to nothing", [&](const fs::path& lock) { fs::create_symlink(home.path() / "gone", lock); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    make(dir / kDataFolderLockName);
    auto app = started();
    ASSERT_TRUE(app);
    expect_refused(*app, name);
  }
}

// Where the lock file is deleted or replaced while the program runs, a second
// process takes the file now in its place; the lock on the folder itself
// still tells each of them of the other, so neither imports nor moves. Once
// the first has gone, the second is alone and imports.
TEST_F(DataFolderLock, ALockFileDeletedOrReplacedLetsNoSecondProcessIn) {
  const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
      {"deleted", [](const fs::path& lock) { fs::remove(lock); }},
      {"replaced",
       [&](const fs::path& lock) {
         test::write_file(home.path() / "other.lock", "");
         fs::rename(home.path() / "other.lock", lock);
       }},
  };
  for (const auto& [name, swap] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(dir);
    auto first = started();
    swap(dir / kDataFolderLockName);
    auto second = started();
    ASSERT_TRUE(first && second);
    expect_refused(*second, "the second, beside the first");
    expect_refused(*first, "the first, its lock file gone");

    first.reset();
    ASSERT_TRUE(import_backup_from(*second, backup()).ok());
    EXPECT_EQ(tasks_of(*second), 1u);
  }
}

}  // namespace
}  // namespace vq
