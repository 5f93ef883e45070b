/*
 * Seeds a data folder with one picture of its own and several records that point at a file outside
 * it, exports the whole, then reads the archive back. Most rows go in by direct SQL and the board
 * through its store, so the outside paths reach the export without passing any import check. The
 * archive is judged twice: by the bytes of the files extracted from it and by the text of its
 * document.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "base/files.hpp"
#include "data/backup_archive.hpp"
#include "data/backup_export.hpp"
#include "inspiration/board_store.hpp"
#include "support/app_fixture.hpp"
#include "support/temp_dir.hpp"
#include "support/write_file.hpp"

namespace vq {
// Named, not anonymous: the unity build compiles this file with others.
namespace export_cases {

namespace fs = std::filesystem;

constexpr const char* kTask = "a1a1a1a1-0000-4000-8000-000000000001";
constexpr const char* kIdea = "b1b1b1b1-0000-4000-8000-000000000001";
constexpr const char* kCanvas = "c1c1c1c1-0000-4000-8000-000000000001";
constexpr const char* kBoard = "d1d1d1d1-0000-4000-8000-000000000001";

// Paths an imported archive could have recorded, each naming a private file
// outside the data folder (directly or through a link inside an asset
// folder): the export keeps them as text and packs none of their bytes,
// while the data folder's own copies are packed.
TEST(BackupExport, PacksOnlyFilesOfTheDataFoldersOwnArchives) {
  test::AppFixture fx;
  test::TempDir home;
  fs::path secret = home.path() / "id_ed25519";
  test::write_file(secret, "PRIVATE KEY");
  std::string s = secret.string();

  fs::path own = fx.data_dir() / "tasks" / "assets" / kTask / "own.png";
  test::write_file(own, "own bytes");
  fs::create_directories(fx.data_dir() / "inspiration" / "assets" / kCanvas);
  // The link's own path lies inside the task's asset folder, so a look at the path text alone
  // would accept it. What tells it from own.png is where it leads.
  fs::create_symlink(secret, fx.data_dir() / "tasks" / "assets" / kTask / "link.png");
  fx.exec(std::string("INSERT INTO tasks (id, title, created_at) VALUES ('") + kTask + "', 't', 'c')");
  // Position 0 has only a source_path outside the folder, position 1 a local_path that goes
  // through the link, position 2 a local_path to a real file. Just the last may yield bytes.
  fx.exec(std::string("INSERT INTO task_attachment (id, task_id, kind, name, local_path, source_path, position, "
                      "created_at) VALUES ('e1e1e1e1-0000-4000-8000-000000000001', '") + kTask +
          "', 'file', 'key', NULL, '" + s + "', 0, 'c'), ('e1e1e1e1-0000-4000-8000-000000000002', '" + kTask +
          "', 'image', 'link', 'assets/" + kTask + "/link.png', NULL, 1, 'c'), "
          "('e1e1e1e1-0000-4000-8000-000000000003', '" + kTask + "', 'image', 'own', 'assets/" + kTask +
          "/own.png', NULL, 2, 'c')");
  fx.exec(std::string("INSERT INTO inspiration (id, title, content, tags, created_at, updated_at) VALUES ('") + kIdea +
          "', 'i', '', '[]', 'c', 'u')");
  fx.exec(std::string("INSERT INTO inspiration_attachment (id, idea_id, kind, name, source_path, position, "
                      "created_at) VALUES ('e1e1e1e1-0000-4000-8000-000000000004', '") + kIdea + "', 'file', 'key', '" +
          s + "', 0, 'c')");
  fx.exec(std::string("INSERT INTO project_canvas (id, title, created_at, updated_at, canvas_json) VALUES ('") +
          kCanvas + R"(', 'c', 'c', 'u', '{"elements":[{"id":"el-1","customData":{"kind":"file","path":")" + s +
          R"("}}]}'))");
  {
    Block image;
    image.id = "block-1";
    image.kind = BlockKind::Image;
    image.w = image.h = 10;
    image.path = s;
    // The enclosing block ends the lock before the export starts, which leaves the export free to
    // take it.
    std::lock_guard lock(board_store_lock());
    ASSERT_TRUE(save_inspiration_store(fx.data_dir() / "inspiration",
                                       InspirationStore{1, {Inspiration{kBoard, "b", "c", "u", {}, {image}}}}));
  }

  test::TempDir out;
  fs::path archive = out.path() / "backup.zip";
  ASSERT_TRUE(export_backup_to(fx.app(), archive));
  auto contents = read_backup_zip(archive);
  ASSERT_TRUE(contents) << contents.error();
  ASSERT_TRUE(extract_backup_entries(archive, out.path() / "x", contents->entries));
  // Files are gathered by content, not by name, so the private bytes would show up under whatever
  // entry name they had been given.
  std::vector<std::string> packed;
  for (const auto& e : fs::recursive_directory_iterator(out.path() / "x"))
    if (e.is_regular_file()) packed.push_back(read_file(e.path()).value());
  // Equality also fixes the count: a followed link would add a second element.
  EXPECT_EQ(packed, std::vector<std::string>{"own bytes"});
  EXPECT_EQ(contents->document.find("PRIVATE KEY"), std::string::npos);
  EXPECT_NE(contents->document.find(s), std::string::npos) << "the recorded paths stay as text";
}

}  // namespace export_cases
}  // namespace vq
