/*
 * Sends raw text to the commands that open or reveal something on the desktop, and checks what
 * reaches it. The test platform records each hand-off as a word ("url", "file" or "show") followed
 * by the target, so one string comparison covers both the kind and the cleaned-up path. The
 * fixture lays out ordinary files next to several that must be refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/app_fixture.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

class OpenPath : public ::testing::Test {
 protected:
  // Runs before each test, after the app is built, because the folder is placed beside the app's
  // data directory.
  void SetUp() override {
    root = app.data_dir().parent_path() / "files";
    fs::create_directories(root / "a folder");
    std::ofstream(root / "my notes.txt") << "x";
    std::ofstream(root / "run.sh") << "#!/bin/sh\n";
    // A newly written file has no execute bit, so it is added here.
    fs::permissions(root / "run.sh", fs::perms::owner_exec, fs::perm_options::add);
    // The capital D checks that the launcher ending is matched without regard to case.
    std::ofstream(root / "app.Desktop") << "[Desktop Entry]\n";
    // A harmless name that leads to a program: judging the link's own name would let it through.
    fs::create_symlink(root / "run.sh", root / "innocent.txt");
    ::mkfifo((root / "pipe").c_str(), 0600);
  }
  // The reply's error text, or what was handed to the desktop.
  std::string open(const std::string& raw) {
    // The record of hand-offs grows over the whole test, so its size before and after tells
    // whether this call added exactly one entry.
    auto before = app.platform().hand_offs().size();
    auto r = app.call("open_path", {{"raw", raw}});
    if (!r.ok) return "error: " + r.error();
    auto after = app.platform().hand_offs();
    return after.size() == before + 1 ? after.back() : "nothing handed on";
  }

  test::AppFixture app;
  fs::path root;
};

}  // namespace

TEST_F(OpenPath, OpensWebLinksAndPlainFilesAndFolders) {
  auto file = (root / "my notes.txt").string();
  auto folder = (root / "a folder").string();
  EXPECT_EQ(open("  https://example.org/a?b=c  "), "url https://example.org/a?b=c");
  // The scheme is lowered, while the host and path keep their capitals.
  EXPECT_EQ(open("HTTP://Example.org/A"), "url http://Example.org/A");
  EXPECT_EQ(open(file), "file " + file);
  EXPECT_EQ(open(folder), "file " + folder);
  // The scheme may be in capitals, and %20 is decoded to the space in the real file name.
  EXPECT_EQ(open("FILE://" + (root / "my%20notes.txt").string()), "file " + file);
  // The ".." is resolved first, so the desktop receives the plain path.
  EXPECT_EQ(open((root / "a folder" / ".." / "my notes.txt").string()), "file " + file);
}

TEST_F(OpenPath, Refusals) {
  struct Case {
    std::string raw;
    std::string error;
  };
  std::string programs = "为安全起见，不能打开程序或启动器文件";
  for (const auto& c : std::vector<Case>{
           {"", "无效的链接"},
           {"   ", "无效的链接"},
           {"https://x/" + std::string(491, 'a'), "无效的链接"},
           {"https://a\nb", "无效的链接"},
           {"https://a\xC2\x85"
            "b",
            "无效的链接"},
           {"file://", "无效的文件链接"},
           {"file://" + (root / "my%00notes.txt").string(), "无效的文件链接"},
           {"file://" + (root / "%FF.txt").string(), "无效的文件链接"},
           {"ftp://example.org", "仅支持网页链接或本地路径"},
           {"notes.txt", "仅支持网页链接或本地路径"},
           {"C:\\x.txt", "仅支持网页链接或本地路径"},
           {"/", "仅支持网页链接或本地路径"},
           {(root / "missing.txt").string(), "文件或文件夹不存在"},
           {"file://" + (root / "missing%20file.txt").string(), "文件或文件夹不存在"},
           {(root / "run.sh").string(), programs},
           {(root / "innocent.txt").string(), programs},
           {(root / "app.Desktop").string(), programs},
           {(root / "pipe").string(), "仅能打开普通文件或文件夹"},
       }) {
    EXPECT_EQ(open(c.raw), "error: " + c.error) << c.raw;
  }
  // None of the refusals above may have reached the desktop, whatever their error text.
  EXPECT_TRUE(app.platform().hand_offs().empty());
  EXPECT_EQ(open("https://x/" + std::string(490, 'a')).rfind("url ", 0), 0u) << "500 bytes is still allowed";
}

// The idea library's attachments: the same guard against programs, no file
// links, its own texts.
TEST_F(OpenPath, IdeaTargets) {
  // Works like open() above, but through the other command.
  auto target = [&](const std::string& raw) {
    auto before = app.platform().hand_offs().size();
    auto r = app.call("inspiration_open_target", {{"target", raw}});
    if (!r.ok) return "error: " + r.error();
    auto after = app.platform().hand_offs();
    return after.size() == before + 1 ? after.back() : std::string("nothing handed on");
  };
  auto file = (root / "my notes.txt").string();
  EXPECT_EQ(target(" https://example.org/x "), "url https://example.org/x");
  EXPECT_EQ(target(file), "file " + file);
  // 10 + 2038 = 2048 bytes pass; the table below uses one more and is refused. The rfind call from
  // position 0 only tests the prefix.
  EXPECT_EQ(target("https://x/" + std::string(2038, 'a')).rfind("url ", 0), 0u) << "2048 bytes is still allowed";
  struct Case {
    std::string raw;
    std::string error;
  };
  for (const auto& c : std::vector<Case>{
           {"", "无效的目标"},
           {"https://x/" + std::string(2039, 'a'), "无效的目标"},
           {"/a\tb", "无效的目标"},
           {"file://" + file, "仅支持网页链接或本地路径"},
           {"notes.txt", "仅支持网页链接或本地路径"},
           {(root / "missing.txt").string(), "文件不存在或已被移动"},
           {(root / "run.sh").string(), "为安全起见，不能打开程序或启动器文件"},
           {(root / "app.Desktop").string(), "为安全起见，不能打开程序或启动器文件"},
       }) {
    EXPECT_EQ(target(c.raw), "error: " + c.error) << c.raw;
  }
}

TEST_F(OpenPath, RevealAndFolderQuestions) {
  auto file = (root / "my notes.txt").string();
  auto r = app.call("reveal_in_explorer", {{"path", " " + file + " "}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(app.platform().hand_offs().back(), "show " + file);
  EXPECT_TRUE(app.call("reveal_in_explorer", {{"path", file + "\n"}}).ok) << "a trailing line feed is trimmed";
  // A line feed inside the path is refused, whereas one at the end is trimmed away before the
  // check.
  EXPECT_EQ(app.call("reveal_in_explorer", {{"path", (root / "a\nb").string()}}).error(), "无效的文件路径");
  EXPECT_EQ(app.call("reveal_in_explorer", {{"path", "my notes.txt"}}).error(), "无效的文件路径");
  EXPECT_EQ(app.call("reveal_in_explorer", {{"path", (root / "gone").string()}}).error(), "文件不存在或已被移动");

  // This question never fails: a missing, empty or relative path is simply answered with false.
  for (const auto& [path, is_dir] :
       std::vector<std::pair<std::string, bool>>{{(root / "a folder").string(), true},
                                                 {" " + (root / "a folder").string(), true},
                                                 {file, false},
                                                 {(root / "gone").string(), false},
                                                 {"", false},
                                                 {"a folder", false}}) {
    EXPECT_EQ(app.call("path_is_dir", {{"path", path}}).value, is_dir) << path;
  }
}

TEST_F(OpenPath, TheBackupFolderIsMadeAndOpened) {
  auto r = app.call("open_backup_dir");
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(app.platform().hand_offs().back(), "file " + (app.data_dir() / "backups").string());
  // The hand-off is only text, so the folder itself is checked on disk too.
  EXPECT_TRUE(fs::is_directory(app.data_dir() / "backups"));
}
