// The data folder, held shared by every process that opens it: an import,
// the completion of one a kill left and a move of the folder hold it
// exclusive and run only while no other process has it open; a start waits
// for those, bounded, whatever became of the lock file meanwhile, and opens
// the folder config.json names after its wait. Another process is played by
// an App of its own, or by locks of its own on the same folder and file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>

#include "app/app.hpp"
#include "app/data_folder_hold.hpp"
#include "base/files.hpp"
#include "base/lock_calls.hpp"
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
constexpr const char* kStartRefused = "另一个 Velquist 进程正在数据文件夹中导入备份或迁移数据";

void swap_for_another_file(const fs::path& lock) {
  test::write_file(lock.parent_path().parent_path() / "other.lock", "");
  fs::rename(lock.parent_path().parent_path() / "other.lock", lock);
}

class DataFolderLock : public ::testing::Test {
 protected:
  // An older process: the lock file alone.
  FolderLock older_process(FolderLock::Mode mode) {
    fs::create_directories(dir);
    auto lock = FolderLock::open(dir / kDataFolderLockName);
    EXPECT_TRUE(lock.ok());
    EXPECT_TRUE(lock->try_take(mode));
    return std::move(lock).value();
  }
  std::unique_ptr<App> start(Status& s, std::chrono::milliseconds patience = kShortPatience) {
    auto app = std::make_unique<App>(fake, dir, program_commands());
    s = setup_app(*app, {}, patience);
    if (s) app->state().background.stop_and_join();
    return app;
  }
  std::unique_ptr<App> started(std::chrono::milliseconds patience = kShortPatience) {
    Status s;
    auto app = start(s, patience);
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
  // An import and a move by `app` are refused with `why`, and change nothing.
  void expect_refused(App& app, const std::string& why) {
    SCOPED_TRACE(why);
    auto imported = import_backup_from(app, backup());
    ASSERT_FALSE(imported.ok());
    EXPECT_EQ(imported.error(), why);
    EXPECT_EQ(tasks_of(app), 0u);
    auto moved = migrate_data_dir(app, (home.path() / "moved").string());
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(moved.error(), why);
    EXPECT_FALSE(fs::exists(home.path() / "moved"));
    EXPECT_EQ(fake.restarts(), 0);
  }
  // Whether anyone but the caller holds `folder` open.
  static bool held_by_another(const fs::path& folder) {
    auto lock = DirectoryLock::open(folder);
    EXPECT_TRUE(lock.ok());
    if (!lock->try_share()) return true;
    return !lock->try_alone();
  }

  test::TempDir home;
  fs::path dir = home.path() / "data";
  platform::FakePlatform fake;
};

// A start neither opens the folder nor touches what an import under way has
// staged, even where the lock file that import holds was deleted or replaced
// (a start used to take a new one and drop the staged files, and the import
// then committed rows without their files). Once that process has gone, the
// start drops what it left uncommitted.
TEST_F(DataFolderLock, AStartWaitsForAnImportUnderWayWhateverBecameOfTheLockFile) {
  const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
      {"in place", [](const fs::path&) {}},
      {"deleted", [](const fs::path& lock) { fs::remove(lock); }},
      {"replaced", swap_for_another_file},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(dir);
    auto importing = started();
    auto sole = data_folder_hold(*importing).sole();
    ASSERT_TRUE(sole);
    test::write_file(import_staging_dir(dir) / "tasks" / "assets" / "t" / "a.png", "staged");
    ImportJournal journal;
    journal.id = "under-way";
    ASSERT_TRUE(write_import_journal(dir, journal));
    change(dir / kDataFolderLockName);

    Status s;
    auto refused = start(s);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find(kStartRefused), std::string::npos) << s.error();
    EXPECT_NE(s.error().find(dir.string()), std::string::npos) << s.error();
    EXPECT_TRUE(fs::exists(import_staging_dir(dir) / "tasks" / "assets" / "t" / "a.png"));
    EXPECT_TRUE(import_pending(dir));
    refused.reset();

    sole.reset();
    importing.reset();
    auto after = start(s);
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_FALSE(import_pending(dir));
    EXPECT_FALSE(fs::exists(import_staging_dir(dir)));
  }
}

// While another process has the folder open, an import and a move are refused
// with the reason and change nothing; alone, the import runs, and the folder
// is shared again after it.
TEST_F(DataFolderLock, AnImportOrAMoveWaitsForTheOtherProcessesThenRefuses) {
  auto app = started();
  {
    auto second = started();
    expect_refused(*app, texts::kDataFolderBusy);
  }
  {
    auto older = older_process(FolderLock::Mode::Shared);
    expect_refused(*app, texts::kDataFolderBusy);
  }
  EXPECT_FALSE(fs::exists(dir / "backups") && !fs::is_empty(dir / "backups")) << "no before-import copy";

  ASSERT_TRUE(import_backup_from(*app, backup()).ok());
  EXPECT_EQ(tasks_of(*app), 1u);
  EXPECT_TRUE(older_process(FolderLock::Mode::Shared).try_take(FolderLock::Mode::Shared));
  EXPECT_TRUE(started());
}

// An older process's lock on the folder itself keeps an import out as well.
TEST_F(DataFolderLock, AnOlderProcessHoldingTheFolderKeepsAnImportOut) {
  auto app = started();
  int older = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(older, 0);
  struct flock mark {};
  mark.l_type = F_RDLCK;
  mark.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(older, F_OFD_SETLK, &mark), 0);
  expect_refused(*app, texts::kDataFolderBusy);
  ::close(older);
  EXPECT_TRUE(import_backup_from(*app, backup()).ok());
}

// Where the lock file cannot keep older processes out, an import and a move
// are refused at once with what stands in the way and what to do, and the
// process runs on. A second process that took the lock file now in its place
// is refused too while the first runs, and imports once it has gone.
TEST_F(DataFolderLock, ALockFileThatCannotKeepOthersOutRefusesWithItsReason) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> before_start;
    std::function<void(const fs::path&)> while_running;
    const char* refusal;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& lock) { fs::create_directories(lock); }, nullptr, texts::kLockFileUnusable},
      {"a link to nothing", [&](const fs::path& lock) { fs::create_symlink(home.path() / "gone", lock); }, nullptr,
       texts::kLockFileUnusable},
      {"unreadable",
       [](const fs::path& lock) {
         test::write_file(lock, "");
         fs::permissions(lock, fs::perms::none);
       },
       nullptr, texts::kLockFileUnusable},
      {"deleted", nullptr, [](const fs::path& lock) { fs::remove(lock); }, texts::kLockFileGone},
      {"replaced", nullptr, swap_for_another_file, texts::kLockFileGone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "unreadable" && ::geteuid() == 0) continue;  // root reads anything
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.before_start) c.before_start(dir / kDataFolderLockName);
    auto app = started();
    ASSERT_TRUE(app);
    if (c.while_running) c.while_running(dir / kDataFolderLockName);
    expect_refused(*app, c.refusal);
    if (!c.while_running) continue;

    auto second = started();
    expect_refused(*second, texts::kDataFolderBusy);
    app.reset();
    ASSERT_TRUE(import_backup_from(*second, backup()).ok());
    EXPECT_EQ(tasks_of(*second), 1u);
  }
}

// Where the file system cannot lock (an NFS mount without its lock service
// answers ENOLCK), a start, an import and a move give up after one try,
// patience or not, and say so; none blames another process. Refused only
// because another holder stands in the way, they wait and say that.
TEST_F(DataFolderLock, ALockTheFileSystemCannotMakeEndsTheWaitAtOnce) {
  struct Restore {
    ~Restore() { fail_lock_calls_with(0); }
  } restore;
  const std::pair<int, bool> cases[] = {{ENOLCK, false}, {EIO, false}, {EBADF, false}, {EWOULDBLOCK, true}};
  for (const auto& [errnum, busy] : cases) {
    SCOPED_TRACE(std::strerror(errnum));
    // A wait would last the whole patience and fail many more calls.
    auto patience = busy ? kShortPatience : kDataFolderPatience;
    fs::remove_all(dir);
    fail_lock_calls_with(errnum);
    Status s;
    auto refused = start(s, patience);
    int tries = lock_calls_failed();
    fail_lock_calls_with(0);
    ASSERT_FALSE(s.ok());
    if (busy) {
      EXPECT_NE(s.error().find(kStartRefused), std::string::npos) << s.error();
      EXPECT_GT(tries, 1);
    } else {
      EXPECT_EQ(tries, 1);
      EXPECT_EQ(s.error().find(kStartRefused), std::string::npos) << s.error();
      EXPECT_NE(s.error().find("数据文件夹所在的文件系统无法加锁"), std::string::npos) << s.error();
      EXPECT_NE(s.error().find(os_error_text(errnum)), std::string::npos) << s.error();
      EXPECT_NE(s.error().find(dir.string()), std::string::npos) << s.error();
      EXPECT_NE(s.error().find("config.json"), std::string::npos) << "where to name a new folder";
    }
    refused.reset();

    auto app = started(patience);
    fail_lock_calls_with(errnum);
    expect_refused(*app, busy ? texts::kDataFolderBusy : texts::kDataFolderCannotLock);
    tries = lock_calls_failed();
    fail_lock_calls_with(0);
    if (busy)
      EXPECT_GT(tries, 2);
    else
      EXPECT_EQ(tries, 2) << "one try for the import, one for the move";
    EXPECT_TRUE(import_backup_from(*app, backup()).ok()) << "once the locks work";
  }
}

// A start that read where the data folder is before a move of it ended opens
// the new folder, not the one left behind.
TEST_F(DataFolderLock, AStartAfterAMoveOpensTheNewFolder) {
  auto moving = started();
  ASSERT_TRUE(import_backup_from(*moving, backup()).ok());
  auto waiting = std::make_unique<App>(fake, dir, program_commands());
  ASSERT_EQ(waiting->data_dir().current(), dir);

  fs::path target = home.path() / "moved";
  ASSERT_TRUE(migrate_data_dir(*moving, target.string()));
  moving.reset();

  ASSERT_TRUE(setup_app(*waiting, {}, kShortPatience));
  waiting->state().background.stop_and_join();
  EXPECT_EQ(waiting->data_dir().current(), fs::canonical(target));
  EXPECT_EQ(tasks_of(*waiting), 1u);
  EXPECT_TRUE(held_by_another(target));
  EXPECT_FALSE(held_by_another(dir));
}

}  // namespace
}  // namespace vq
