// The start-up check: a damaged data.db stops the program before anything
// writes to it, and the message says where the data can be found again.
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>

#include "app/app.hpp"
#include "app/schema.hpp"
#include "base/files.hpp"
#include "base/staging_folder.hpp"
#include "data/daily_snapshot.hpp"
#include "inspiration/idea_merge.hpp"
#include "platform/fake/fake_platform.hpp"
#include "program/setup.hpp"
#include "support/damaged_file.hpp"
#include "support/private_mounts.hpp"
#include "support/temp_dir.hpp"

namespace vq {
namespace {

bool write_with_folders(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  return write_file_atomic(path, content).ok();
}

class StartupCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir);
    auto db = open_database(file).value();
    ASSERT_TRUE(prepare_schema(db).ok());
    test::fill_store(db);
  }
  Status start() {
    App app(fake, dir, CommandTable{});
    return setup_app(app);
  }
  fs::path snapshot(const std::string& name = "snapshot-20240302.json") {
    fs::create_directories(dir / "backups");
    EXPECT_TRUE(write_file_atomic(dir / "backups" / name, "{}").ok());
    return dir / "backups" / name;
  }

  test::TempDir home;
  fs::path dir = home.path() / "data";
  fs::path file = dir / "data.db";
  platform::FakePlatform fake;
};

TEST_F(StartupCheck, ASoundFileStarts) { EXPECT_TRUE(start().ok()); }

TEST_F(StartupCheck, ADamagedFileIsNamedAndLeftAsItWas) {
  {
    auto db = open_database(file).value();
    test::damage_root_page(db, file, "tasks");
  }
  fs::create_directories(dir / "backups");
  for (const char* name : {"snapshot-20240301.json", "snapshot-20240302.json", "notes.txt"})
    ASSERT_TRUE(write_file_atomic(dir / "backups" / name, "{}").ok());
  auto bytes = read_file(file).value();

  auto s = start();
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find("数据库文件未通过完整性检查"), std::string::npos) << s.error();
  EXPECT_NE(s.error().find(file.string()), std::string::npos) << s.error();
  EXPECT_NE(s.error().find("Page "), std::string::npos) << "what the check found: " << s.error();
  EXPECT_NE(s.error().find((dir / "backups" / "snapshot-20240302.json").string()), std::string::npos) << s.error();
  EXPECT_EQ(read_file(file).value(), bytes);
  EXPECT_EQ(snapshots_newest_first(dir / "backups").size(), 2u) << "no start-up snapshot from a damaged file";
}

TEST_F(StartupCheck, WithoutSnapshotsTheMessageSaysWhereTheyWouldBe) {
  {
    auto db = open_database(file).value();
    test::damage_root_page(db, file, "settings");
  }
  auto s = start();
  EXPECT_NE(s.error().find("中没有每日快照"), std::string::npos) << s.error();
  EXPECT_NE(s.error().find((dir / "backups").string()), std::string::npos) << s.error();
}

TEST_F(StartupCheck, TheMessageFollowsTheSystemLanguage) {
  {
    auto db = open_database(file).value();
    test::damage_root_page(db, file, "tasks");
  }
  fake.set_system_locale("en_US.UTF-8");
  auto s = start();
  EXPECT_NE(s.error().find("The database file failed its integrity check"), std::string::npos) << s.error();
  EXPECT_NE(s.error().find("there are no daily snapshots in the folder"), std::string::npos) << s.error();
}

// A database that vanished or was emptied while its snapshots or attachment
// files remain is not started afresh: that start would write an empty day.
TEST_F(StartupCheck, AVanishedDatabaseBesideItsDataIsRefused) {
  struct Case {
    const char* name;
    bool empty_file;  // else no file at all
    std::function<void()> leave;
  } cases[] = {
      {"emptied, snapshots kept", true, [&] { snapshot(); }},
      {"deleted, snapshots kept", false, [&] { snapshot(); }},
      {"deleted, task files kept", false,
       [&] { ASSERT_TRUE(write_with_folders(dir / "tasks" / "assets" / "t001" / "a.png", "png")); }},
      {"emptied, idea files kept", true,
       [&] { ASSERT_TRUE(write_with_folders(dir / "inspiration" / "assets" / "i1" / "a.png", "png")); }},
      // SQLite deletes a log beside an empty file and reads an empty database.
      {"emptied, a log kept", true,
       [&] {
         snapshot();
         ASSERT_TRUE(write_with_folders(dir / "data.db-wal", std::string(8192, 'w')));
       }},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.leave();
    if (c.empty_file) {
      ASSERT_TRUE(write_file_atomic(file, "").ok());
    }
    auto s = start();
    ASSERT_FALSE(s.ok()) << c.name;
    EXPECT_NE(s.error().find("数据库文件缺失或为空"), std::string::npos) << c.name << ": " << s.error();
    EXPECT_NE(s.error().find(file.string()), std::string::npos) << s.error();
    EXPECT_EQ(fs::exists(file), c.empty_file) << c.name;
    if (c.empty_file) {
      EXPECT_EQ(fs::file_size(file), 0u) << c.name;
    }
    if (fs::exists(dir / "data.db-wal")) {
      EXPECT_EQ(fs::file_size(dir / "data.db-wal"), 8192u) << c.name;
    }
  }
  // A valid database without a single table in the file's place.
  fs::remove_all(dir);
  snapshot();
  {
    auto blank = open_database(file).value();
    ASSERT_TRUE(blank.exec("PRAGMA user_version = 7").ok());
  }
  auto blank_bytes = read_file(file).value();
  ASSERT_FALSE(blank_bytes.empty());
  auto refused = start();
  ASSERT_FALSE(refused.ok()) << "a blank database";
  EXPECT_NE(refused.error().find("数据库文件缺失或为空"), std::string::npos) << refused.error();
  EXPECT_EQ(read_file(file).value(), blank_bytes);

  // An empty folder, or one with an empty backups folder, is a first start.
  fs::remove_all(dir);
  fs::create_directories(dir / "backups");
  fs::create_directories(dir / "tasks" / "assets");
  EXPECT_TRUE(start().ok());
}

// The snapshot written last, not the greatest name: a clock once set ahead
// leaves names of a later year.
TEST_F(StartupCheck, TheMessageNamesTheSnapshotWrittenLast) {
  {
    auto db = open_database(file).value();
    test::damage_root_page(db, file, "tasks");
  }
  auto ahead = snapshot("snapshot-20990101.json");
  auto last = snapshot("snapshot-20240302.json");
  fs::last_write_time(ahead, fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));
  fs::last_write_time(last, fs::file_time_type::clock::now() - std::chrono::hours(1));
  auto s = start();
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find(last.string()), std::string::npos) << s.error();
  EXPECT_EQ(s.error().find(ahead.string()), std::string::npos) << s.error();
}

// Temporary files of the atomic writes a kill cut short go at the next start,
// in the data folder and in the owners' folders of its archives (a canvas's
// picture); one whose writer still holds its lock stays (a writer in another
// PID namespace too), as do the archive's files. (Which unlocked ones an
// earlier build may still be writing: tests/base/files_test.cpp.)
TEST_F(StartupCheck, TemporaryFilesAKillLeftAreRemoved) {
  auto stale = [&](const fs::path& folder, const std::string& name) {
    auto p = folder / fmt::format("{}.{}-3.tmp", name, ::getpid());
    EXPECT_TRUE(write_with_folders(p, "cut"));
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
    return p;
  };
  std::vector<fs::path> left = {stale(dir / "backups", "snapshot-20240302.json"),
                                stale(dir / "inspiration", "inspirations.json"), stale(dir, "import-journal.json")};
  fs::path canvas = dir / "inspiration" / "assets" / "dddddddd-0000-4000-8000-000000000001";
  fs::path task = dir / "tasks" / "assets" / "aaaaaaaa-0000-4000-8000-000000000001";
  left.push_back(stale(canvas, "1b2c3d4e-0000-4000-8000-000000000001.png"));
  left.push_back(stale(task, "1b2c3d4e-0000-4000-8000-000000000002.pdf"));
  std::vector<fs::path> held = {dir / "backups" / "snapshot-20240303.json.1-0.tmp", canvas / "picture.png.1-1.tmp"};
  std::vector<fs::path> kept = {dir / "backups" / "notes.1-2.tmp.txt", canvas / "picture.png", task / "a.pdf"};
  std::vector<int> locks;
  for (const auto& p : held) {
    ASSERT_TRUE(write_with_folders(p, "being written"));
    locks.push_back(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(locks.back(), LOCK_EX), 0) << p;
  }
  for (const auto& p : kept) ASSERT_TRUE(write_with_folders(p, "kept"));
  ASSERT_TRUE(start().ok());
  for (const auto& p : left) EXPECT_FALSE(fs::exists(p)) << p;
  for (const auto& p : held) EXPECT_TRUE(fs::exists(p)) << p;
  for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  for (int fd : locks) ::close(fd);
}

// A merge running in another process keeps what it staged through a start;
// what a killed merge staged (its folder, whose lock went with its process)
// goes.
TEST_F(StartupCheck, AStartRemovesOnlyTheStagingOfMergesNoLongerRunning) {
  fs::path staging = merge_staging_dir(dir / "inspiration");
  auto running = StagingFolder::make_in(staging);
  ASSERT_TRUE(running) << running.error();
  fs::path staged = running->path() / "a.png.part";
  ASSERT_TRUE(write_with_folders(staged, "being copied"));
  fs::path killed = staging / "1-abcdef";
  ASSERT_TRUE(write_with_folders(killed / "b.png.part", "cut"));
  ASSERT_TRUE(start().ok());
  EXPECT_TRUE(fs::exists(staged));
  EXPECT_FALSE(fs::exists(killed));

  { auto ended = std::move(running).value(); }
  EXPECT_FALSE(fs::exists(staging)) << "the merge's end removes its staging";
}

// A sound file that cannot be opened, written or grown is not called damaged,
// and no snapshot is offered in its place.
TEST_F(StartupCheck, ASoundFileThatCannotBeUsedIsNotCalledDamaged) {
  auto newest = snapshot();
  auto bytes = read_file(file).value();
  auto check = [&](const char* name, const std::string& text) {
    auto s = start();
    ASSERT_FALSE(s.ok()) << name;
    EXPECT_NE(s.error().find(text), std::string::npos) << name << ": " << s.error();
    EXPECT_EQ(s.error().find("完整性检查"), std::string::npos) << name << ": " << s.error();
    EXPECT_EQ(s.error().find(newest.string()), std::string::npos) << name << ": " << s.error();
  };

  // A path that cannot be opened as a file; this holds for root too.
  fs::rename(file, dir / "kept.db");
  fs::create_directories(file);
  check("a folder named data.db", "无法打开数据库文件");
  fs::remove(file);
  fs::rename(dir / "kept.db", file);

  // A read-only file where modes bind (not for root: see below).
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (::access(file.c_str(), W_OK) != 0) check("a read-only file", "数据库文件是只读的");
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);

  std::string why;
  if (!test::private_mounts(why)) {
    std::cout << "read-only folder and full disk skipped: " << why << "\n";
    return;
  }
  // The file alone read-only, its folder writable, is told apart from a
  // read-only folder: root ignores modes, a read-only bind mount stops it.
  const std::pair<fs::path, const char*> read_only[] = {{dir, "无法写入数据库文件所在的文件夹"},
                                                        {file, "数据库文件是只读的"}};
  for (const auto& [path, text] : read_only) {
    ASSERT_EQ(test::mount_read_only(path), "");
    check(path == dir ? "a read-only folder" : "a read-only file", text);
    ASSERT_EQ(::umount2(path.c_str(), MNT_DETACH), 0);
    EXPECT_EQ(read_file(file).value(), bytes);
  }

  // The same file and snapshot on a small file system filled to its last byte.
  auto snapshot_bytes = read_file(newest).value();
  ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4m"), 0) << std::strerror(errno);
  ASSERT_TRUE(write_with_folders(file, bytes));
  ASSERT_TRUE(write_with_folders(newest, snapshot_bytes));
  ASSERT_TRUE(test::fill_file_system(dir));
  check("a full disk", "磁盘已满");
  EXPECT_EQ(read_file(file).value(), bytes);
  ASSERT_EQ(::umount2(dir.c_str(), MNT_DETACH), 0);
}

}  // namespace
}  // namespace vq
