// The start-up check: a damaged data.db stops the program before anything
// writes to it, and the message says where the data can be found again.
#include <gtest/gtest.h>

#include "app/app.hpp"
#include "app/schema.hpp"
#include "base/files.hpp"
#include "data/daily_snapshot.hpp"
#include "platform/fake/fake_platform.hpp"
#include "program/setup.hpp"
#include "support/damaged_file.hpp"
#include "support/temp_dir.hpp"

namespace vq {
namespace {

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

}  // namespace
}  // namespace vq
