/*
 * Checks which files the page may read as base64. An archived copy, an attachment's recorded
 * source, a file picked in the dialog and a file handed over by the file manager are readable;
 * other paths get an error text. Picked and handed-over files are first read without permission,
 * to show that the later step is what grants it.
 */
#include <gtest/gtest.h>

#include "base/ids.hpp"
#include "inspiration/idea_fixture.hpp"
#include "inspiration/idea_hand_over.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

using test::IdeaTest;

class ReadFileBase64 : public IdeaTest {
 protected:
  test::CallResult read(const std::string& path) { return app.call("inspiration_read_file_base64", {{"path", path}}); }
};

}  // namespace

TEST_F(ReadFileBase64, ReadsArchivedCopiesAttachmentSourcesAndPickedFiles) {
  auto idea = create_idea("idea");
  auto added = add_files(idea, {source("a.png", "archived")}).value;
  auto archived = file_of(added[0]);
  EXPECT_EQ(read(archived.string()).value, base64_encode("archived"));
  // Blanks around the path are trimmed before it is compared.
  EXPECT_EQ(read("  " + (sources / "a.png").string() + " ").value, base64_encode("archived")) << "a recorded source";

  auto picked = source("picked.txt", "");
  auto other = source("other.txt", "x");
  EXPECT_EQ(read(picked.string()).error(), "无权读取该文件");
  // The answer must be queued before pick_files runs, since that command opens the dialog.
  app.platform().queue_dialog_answer(std::vector<fs::path>{picked});
  ASSERT_TRUE(app.call("pick_files").ok);
  EXPECT_EQ(read(picked.string()).value, "") << "an empty file reads as empty text";
  // Picking grants the one file, not its neighbours in the same folder.
  EXPECT_EQ(read(other.string()).error(), "无权读取该文件");
}

TEST_F(ReadFileBase64, ReadsFilesHandedOverByTheFileManager) {
  auto handed = source("handed.txt", "hi");
  EXPECT_EQ(read(handed.string()).error(), "无权读取该文件");
  hand_over_idea_files(app.app(), {handed.string()});
  EXPECT_EQ(read(handed.string()).value, base64_encode("hi"));
  // The attachment row is written later, while the loop runs. Waiting for it keeps the test from
  // ending in the middle of the import.
  app.platform().pump_until([&] { return count("inspiration_attachment") == "1"; });
}

TEST_F(ReadFileBase64, RefusesEverythingElse) {
  auto idea = create_idea("idea");
  auto added = add_files(idea, {source("a.png")}).value;
  auto folder = file_of(added[0]).parent_path();
  // A link inside the archive that leads out, and ".." out of it.
  fs::create_symlink("/etc/hostname", folder / "link.png");
  fs::create_directory_symlink("/etc", folder / "etc");
  struct Case {
    std::string path, text;
  };
  // The three ".." climb from the idea's folder through assets and inspiration to the data folder.
  // Inside the archive, a folder and a missing file get texts of their own; a control character,
  // blanks alone or 2049 characters count as no valid path.
  for (const auto& c : std::vector<Case>{
           {"/etc/shadow", "无权读取该文件"},
           {"/etc/hostname", "无权读取该文件"},
           {"/proc/self/environ", "无权读取该文件"},
           {(folder / "link.png").string(), "无权读取该文件"},
           {(folder / "etc" / "hostname").string(), "无权读取该文件"},
           {(folder / ".." / ".." / ".." / "data.db").string(), "无权读取该文件"},
           {folder.string(), "目标不是文件"},
           {(folder / "none.png").string(), "文件不存在或已被移动"},
           {"a\tb", "无效的文件路径"},
           {"   ", "无效的文件路径"},
           {std::string(2049, 'a'), "无效的文件路径"},
       })
    EXPECT_EQ(read(c.path).error(), c.text) << c.path;
}
