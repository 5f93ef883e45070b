/*
 * Checks how the folder in use is chosen and recorded, and how stored paths follow the data when
 * it moves. DataDir reads config.json under its default folder and falls back to that folder when
 * the file gives no usable path. The path helpers are tested apart from it, on a hand-made new
 * folder whose database or board file still names the old one.
 */
#include "app/data_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "app/schema.hpp"
#include "base/files.hpp"
#include "data/data_dir_move.hpp"
#include "support/temp_dir.hpp"

using namespace vq;

TEST(DataDir, ConfigJsonNamesTheFolderInUse) {
  struct Case {
    const char* content;
    const char* expected;  // nullptr: default folder
  };
  // Blanks around a path are trimmed, and a text left empty by that counts as no path. A wrong
  // type, broken JSON or an array at the top level also yields the default folder.
  const Case cases[] = {
      {R"({"data_dir":"/srv/notes"})", "/srv/notes"},
      {R"({"data_dir":"  /srv/notes  ","other":1})", "/srv/notes"},
      {R"({"data_dir":"   "})", nullptr},
      {R"({"data_dir":5})", nullptr},
      {R"(not json)", nullptr},
      {R"(["/srv/notes"])", nullptr},
  };
  // A fresh folder and DataDir for each case keep one answer from being remembered into the next.
  for (const auto& c : cases) {
    test::TempDir tmp;
    DataDir dirs(tmp.path());
    std::ofstream(dirs.config_json_path()) << c.content;
    if (c.expected) {
      EXPECT_EQ(dirs.custom_dir(), fs::path(c.expected)) << c.content;
      EXPECT_EQ(dirs.current(), fs::path(c.expected));
    } else {
      EXPECT_FALSE(dirs.custom_dir()) << c.content;
      EXPECT_EQ(dirs.current(), tmp.path());
    }
  }
}

TEST(DataDir, WriteConfigClearsTheCacheAndRemovalIsQuiet) {
  test::TempDir tmp;
  DataDir dirs(tmp.path());
  // Asking before the write matters: a remembered empty answer would make the later current()
  // return the old folder unless write_config dropped it.
  EXPECT_FALSE(dirs.custom_dir());
  ASSERT_TRUE(dirs.write_config(tmp.path() / "moved").ok());
  EXPECT_EQ(read_file(dirs.config_json_path()).value(),
            "{\n  \"data_dir\": \"" + (tmp.path() / "moved").string() + "\"\n}");
  EXPECT_EQ(dirs.current(), tmp.path() / "moved");
  ASSERT_TRUE(dirs.write_config(std::nullopt).ok());
  EXPECT_FALSE(fs::exists(dirs.config_json_path()));
  EXPECT_EQ(dirs.current(), tmp.path());
  EXPECT_TRUE(dirs.write_config(std::nullopt).ok());  // nothing to delete is fine
  auto backups = dirs.backups_dir();
  ASSERT_TRUE(backups.ok());
  EXPECT_TRUE(fs::is_directory(backups.value()));
}

TEST(DataDir, ResolveStoredPaths) {
  EXPECT_EQ(resolve_data_path("/d/tasks", "/elsewhere/a.png"), fs::path("/elsewhere/a.png"));
  EXPECT_EQ(resolve_data_path("/d/tasks", "assets/t/a.png"), fs::path("/d/tasks/assets/t/a.png"));
}

TEST(DataDir, RewriteAttachmentPathsAfterMove) {
  test::TempDir tmp;
  auto old_dir = tmp.path() / "old", new_dir = tmp.path() / "new";
  fs::create_directories(new_dir);
  {
    // The inner block closes this connection before the rewrite works on the same database. Only
    // row a lies under the old folder and changes; b is absolute but elsewhere, and c is relative,
    // so it already follows the move.
    auto db = open_database(new_dir / "data.db").value();
    ASSERT_TRUE(prepare_schema(db).ok());
    ASSERT_TRUE(db.exec("INSERT INTO task_attachment (id, task_id, kind, name, local_path, created_at) VALUES "
                        "('a','t','image','a.png','" +
                        (old_dir / "tasks/assets/t/a.png").string() +
                        "','x'),"
                        "('b','t','image','b.png','/other/tasks/assets/b.png','x'),"
                        "('c','t','image','c.png','assets/t/c.png','x')")
                    .ok());
  }
  ASSERT_TRUE(rewrite_attachment_paths(new_dir, old_dir));
  auto db = open_database(new_dir / "data.db").value();
  auto st = db.prepare("SELECT local_path FROM task_attachment ORDER BY id").value();
  std::vector<std::string> paths;
  while (st.step().value()) paths.push_back(st.text(0));
  EXPECT_EQ(paths, (std::vector<std::string>{(new_dir / "tasks/assets/t/a.png").string(), "/other/tasks/assets/b.png",
                                             "assets/t/c.png"}));
}

TEST(DataDir, RewriteBoardPaths) {
  test::TempDir tmp;
  auto old_dir = tmp.path() / "old", new_dir = tmp.path() / "new";
  fs::create_directories(new_dir / "inspiration");
  auto file = new_dir / "inspiration/inspirations.json";
  std::string old_assets = (old_dir / "inspiration/assets").string();
  // Everything around the replaced folder prefix must come back byte for byte, including the
  // /x.png after it.
  std::ofstream(file) << R"({"src":")" << old_assets << R"(/x.png"})";
  ASSERT_TRUE(rewrite_board_paths(new_dir, old_dir));
  EXPECT_EQ(read_file(file).value(), R"({"src":")" + (new_dir / "inspiration/assets").string() + R"(/x.png"})");
}
