// Saves to a place the user chose never land in a data folder: a backup or
// a PNG written over data.db, a snapshot or inspirations.json would destroy
// what the program keeps.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "base/files.hpp"
#include "base/ids.hpp"
#include "support/app_fixture.hpp"
#include "support/temp_dir.hpp"
#include "support/write_file.hpp"

namespace vq {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRefused = "不能保存到数据文件夹内，以免覆盖程序自己的文件，请另选位置";

// Every file under `dir` with its bytes; SQLite's shared-memory index
// changes under plain reads and is left out.
std::map<fs::path, std::string> contents(const fs::path& dir) {
  std::map<fs::path, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && !e.path().string().ends_with("-shm")) out[e.path()] = read_file(e.path()).value();
  return out;
}

// The refusal as each save answers it; empty when the save went ahead.
std::string save_to(test::AppFixture& fx, const char* command, const fs::path& target) {
  fx.platform().queue_dialog_answer(std::vector<fs::path>{target});
  if (std::string_view(command) == "backup_export") {
    auto r = fx.call(command);
    EXPECT_TRUE(r.ok) << r.error();
    return r.value.value("ok", false) ? "" : r.value.value("error", "");
  }
  auto r = fx.call(command, {{"fileName", "x"}, {"dataBase64", base64_encode("\x89PNG")}});
  return r.ok ? "" : r.error();
}

TEST(SaveTarget, NoSaveLandsInTheDataFolder) {
  test::AppFixture fx;
  test::TempDir outside;
  fs::path data = fx.data_dir();
  test::write_file(data / "inspiration" / "inspirations.json", R"({"version":1,"inspirations":[]})");
  fs::path snapshot = data / "backups" / "snapshot-20260101.json";
  test::write_file(snapshot, "{}");
  fs::create_directory_symlink(data, outside.path() / "linked-folder");
  fs::create_symlink(data / "data.db", outside.path() / "link-to-db.zip");
  fs::create_symlink(data / "new.zip", outside.path() / "dangling.zip");

  const fs::path targets[] = {
      data / "data.db",
      snapshot,
      data / "inspiration" / "inspirations.json",
      data / "import-journal.json",
      data / "tasks" / ".." / "data.db",
      outside.path() / "linked-folder" / "data.db",
      outside.path() / "link-to-db.zip",
      outside.path() / "dangling.zip",
      data,
  };
  for (const char* command : {"backup_export", "canvas_export_png"}) {
    for (const auto& target : targets) {
      auto before = contents(data);
      EXPECT_EQ(save_to(fx, command, target), kRefused) << command << " to " << target;
      EXPECT_EQ(contents(data), before) << command << " to " << target;
    }
    EXPECT_EQ(save_to(fx, command, outside.path() / "saved"), "") << command << " outside the data folder";
  }
}

// After a move the default folder still holds config.json, which names the
// folder in use: it is kept as well.
TEST(SaveTarget, TheDefaultFolderIsKeptAfterAMove) {
  test::AppFixture fx;
  test::TempDir moved;
  fs::path default_dir = fx.app().data_dir().default_dir();
  ASSERT_TRUE(fx.app().data_dir().write_config(moved.path()));
  fx.restart();
  ASSERT_EQ(fx.data_dir(), moved.path());
  auto config = read_file(default_dir / "config.json").value();
  for (const char* command : {"backup_export", "canvas_export_png"}) {
    EXPECT_EQ(save_to(fx, command, default_dir / "config.json"), kRefused) << command;
    EXPECT_EQ(save_to(fx, command, moved.path() / "data.db"), kRefused) << command;
  }
  EXPECT_EQ(read_file(default_dir / "config.json").value(), config);
}

}  // namespace
}  // namespace vq
