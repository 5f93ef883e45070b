#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iostream>

#include "base/files.hpp"
#include "support/app_fixture.hpp"
#include "support/private_mounts.hpp"

namespace vq {
namespace {

TEST(DataDirCommands, InfoNamesTheFolderInUseAndWhetherItWasMoved) {
  test::AppFixture fx;
  auto dflt = fx.app().data_dir().default_dir().string();
  auto r = fx.call("get_data_info");
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(to_compact(r.value), to_compact(Json{{"current", dflt}, {"default", dflt}, {"isCustom", false}}));

  // A config.json naming the default folder itself still counts as moved.
  ASSERT_TRUE(fx.app().data_dir().write_config(fx.app().data_dir().default_dir()));
  r = fx.call("get_data_info");
  EXPECT_EQ(r.value.at("current"), dflt);
  EXPECT_EQ(r.value.at("isCustom"), true);
}

TEST(DataDirCommands, MoveCopiesRecordsTheCanonicalFolderAndRestarts) {
  test::AppFixture fx;
  fx.exec("INSERT INTO tasks (id, title, created_at) VALUES ('aaaaaaaa-0000-4000-8000-000000000001', 'moved', 't')");
  auto target = fx.data_dir().parent_path() / "elsewhere";
  // Written with a parent step and a trailing separator: recorded canonical.
  auto given = (fx.data_dir().parent_path() / "x" / ".." / "elsewhere").string() + "/";
  auto r = fx.call("change_data_dir", Json{{"path", given}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(fx.platform().restarts(), 1);
  auto config = parse_json(read_file(fx.app().data_dir().config_json_path()).value()).value();
  EXPECT_EQ(config.at("data_dir"), std::filesystem::canonical(target).string());

  fx.restart();
  EXPECT_EQ(fx.data_dir(), std::filesystem::canonical(target));
  EXPECT_EQ(fx.scalar("SELECT title FROM tasks"), "moved");
}

TEST(DataDirCommands, MoveRefusals) {
  test::AppFixture fx;
  auto full = fx.data_dir().parent_path() / "full";
  std::filesystem::create_directories(full);
  std::ofstream(full / "data.db") << "someone's";
  auto busy = fx.data_dir().parent_path() / "busy";
  std::filesystem::create_directories(busy);
  std::ofstream(busy / "holiday.jpg") << "photo";
  struct Case {
    Json path;
    std::string error;
  };
  const std::string nested = "目标文件夹不能位于当前数据文件夹之内，也不能包含当前数据文件夹";
  for (const auto& c : std::vector<Case>{{Json("   "), "无效的路径"},
                                         {Json(fx.data_dir().string() + "/"), "新目录与当前目录相同"},
                                         {Json(nullptr), "新目录与当前目录相同"},
                                         {Json(full.string()), "目标文件夹已存在 data.db，为避免覆盖请另选空文件夹"},
                                         {Json(busy.string()), "目标文件夹不是空文件夹，请另选空文件夹"},
                                         // Inside the data folder, or holding it: refused before a copy
                                         // of the data could land in itself.
                                         {Json((fx.data_dir() / "tasks").string()), nested},
                                         {Json((fx.data_dir() / "fresh" / "sub").string()), nested},
                                         {Json((fx.data_dir() / "tasks" / ".." / "fresh").string()), nested},
                                         {Json(fx.data_dir().parent_path().string()), nested}}) {
    auto r = fx.call("change_data_dir", Json{{"path", c.path}});
    EXPECT_EQ(r.error(), c.error) << c.path.dump();
  }
  EXPECT_EQ(read_file(full / "data.db").value(), "someone's");
  EXPECT_FALSE(std::filesystem::exists(busy / "data.db"));
  EXPECT_FALSE(std::filesystem::exists(fx.data_dir() / "fresh"));
  EXPECT_FALSE(std::filesystem::exists(fx.data_dir() / "tasks" / "data.db"));
  EXPECT_EQ(fx.platform().restarts(), 0);
}

// The same folders reached by other paths: a link to the data folder, to a
// folder in it or to one holding it, and a bind mount of an empty folder in
// it (the copy used to go into itself until the names grew too long, and the
// move replied ok). Refused before anything is written.
TEST(DataDirCommands, MoveRefusesTheDataFolderReachedByAnotherPath) {
  // Before the program's threads start: they stay in the namespace they began in.
  std::string why;
  bool mounts = test::private_mounts(why);
  test::AppFixture fx;
  namespace fs = std::filesystem;
  auto data = fx.data_dir();
  auto away = data.parent_path() / "away";
  fs::create_directories(away);
  fs::create_directories(data / "empty");
  fs::create_directories(data / "tasks");
  fs::create_symlink(data, away / "to-data");
  fs::create_symlink(data / "tasks", away / "to-tasks");
  fs::create_symlink(data.parent_path(), away / "to-parent");
  const std::string nested = "目标文件夹不能位于当前数据文件夹之内，也不能包含当前数据文件夹";
  struct Case {
    fs::path path;
    std::string error;
  };
  std::vector<Case> cases{{away / "to-data", "新目录与当前目录相同"},
                          {away / "to-data" / "fresh", nested},
                          {away / "to-tasks" / "fresh" / "sub", nested},
                          {away / "to-data" / "empty", nested},
                          {away / "to-parent", nested}};
  if (mounts) {
    fs::create_directories(away / "bound");
    ASSERT_EQ(::mount((data / "empty").c_str(), (away / "bound").c_str(), nullptr, MS_BIND, nullptr), 0)
        << std::strerror(errno);
    cases.push_back({away / "bound", nested});
    cases.push_back({away / "bound" / "fresh", nested});
  } else {
    std::cout << "[  NOTE    ] bind-mount cases skipped: " << why << "\n";
  }
  for (const auto& c : cases) {
    auto r = fx.call("change_data_dir", Json{{"path", c.path.string()}});
    EXPECT_EQ(r.error(), c.error) << c.path;
  }
  EXPECT_TRUE(fs::is_empty(data / "empty"));
  EXPECT_FALSE(fs::exists(data / "fresh"));
  EXPECT_FALSE(fs::exists(data / "tasks" / "fresh"));
  EXPECT_EQ(fx.platform().restarts(), 0);
  EXPECT_EQ(fx.app().data_dir().current(), data);
  ::umount2((away / "bound").c_str(), MNT_DETACH);  // before the fixture removes its folder
}

TEST(DataDirCommands, FailedRestartAnswersAndKeepsTheOldFolder) {
  test::AppFixture fx;
  fx.platform().fail_restart("No such file or directory");
  auto r = fx.call("change_data_dir", Json{{"path", (fx.data_dir().parent_path() / "new").string()}});
  EXPECT_EQ(r.error(), "重启失败: No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(fx.app().data_dir().config_json_path()));
  EXPECT_EQ(fx.app().data_dir().current(), fx.app().data_dir().default_dir());
}

TEST(DataDirCommands, PickAnswersTheFolderOrNull) {
  test::AppFixture fx;
  EXPECT_TRUE(fx.call("pick_data_dir").value.is_null());
  fx.platform().queue_dialog_answer(std::vector<std::filesystem::path>{"/srv/data"});
  EXPECT_EQ(fx.call("pick_data_dir").value, "/srv/data");
}

}  // namespace
}  // namespace vq
