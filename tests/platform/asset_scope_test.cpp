/*
 * Checks that AssetScope serves regular files inside its folders and nothing else, and that the
 * path in an asset URL decodes to the file's path. The fixture builds a scope folder with one good
 * file and several ways out of it. A path is judged by where it really leads, after links and ".."
 * are followed.
 */
#include "platform/asset_scope.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.hpp"

using namespace vq;
using namespace vq::platform;
namespace fs = std::filesystem;

namespace {

void touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

class AssetScopeTest : public ::testing::Test {
 protected:
  AssetScopeTest() {
    root = tmp.path() / "data" / "tasks" / "assets";
    touch(root / "t1" / "a.png");
    touch(tmp.path() / "data" / "tasks" / "assets-evil" / "b.png");
    touch(tmp.path() / "secret.txt");
    fs::create_symlink(tmp.path() / "secret.txt", root / "t1" / "link.png");
    // Points at the temporary root, so "escape/secret.txt" is a real file that looks as if it lay
    // inside the scope.
    fs::create_directory_symlink(tmp.path(), root / "escape");
    scope.add(root);
  }
  test::TempDir tmp;
  fs::path root;
  AssetScope scope;
};

}  // namespace

TEST_F(AssetScopeTest, ServesRegularFilesInsideTheScopeOnly) {
  auto ok = scope.resolve(root / "t1" / "a.png");
  ASSERT_TRUE(ok) << ok.error();
  // The answer is the canonical path, not the one asked for.
  EXPECT_EQ(ok.value(), fs::canonical(root / "t1" / "a.png"));

  struct Case {
    fs::path path;
    const char* error;
  };
  const Case refused[] = {
      {tmp.path() / "secret.txt", "outside the asset scope"},
      // A sibling whose name merely starts like the scope folder.
      {tmp.path() / "data" / "tasks" / "assets-evil" / "b.png", "outside the asset scope"},
      // Symlinks that lead out, file or folder.
      {root / "t1" / "link.png", "outside the asset scope"},
      {root / "escape" / "secret.txt", "outside the asset scope"},
      {root / "t1" / ".." / ".." / ".." / ".." / "secret.txt", "outside the asset scope"},
      {root / "t1", "not found"},
      {root / "t1" / "missing.png", "not found"},
      {"t1/a.png", "not found"},
  };
  // The targets outside the scope exist, so their refusal comes from the scope check. A folder, a
  // missing file and a relative path are "not found" instead.
  for (const auto& c : refused) {
    auto r = scope.resolve(c.path);
    ASSERT_FALSE(r) << c.path;
    EXPECT_EQ(r.error(), c.error) << c.path;
  }
}

TEST_F(AssetScopeTest, FolderAddedLaterCountsAndMissingFoldersServeNothing) {
  fs::path later = tmp.path() / "moved" / "inspiration" / "assets";
  AssetScope s;
  // Adding a folder that does not exist is allowed and grants nothing.
  s.add(tmp.path() / "not-yet");
  touch(later / "i" / "c.jpg");
  // The file is already there; only its folder has not been added yet.
  EXPECT_FALSE(s.resolve(later / "i" / "c.jpg"));
  s.add(later);
  EXPECT_TRUE(s.resolve(later / "i" / "c.jpg"));
}

TEST(AssetUrl, DecodesThePathTheBridgeEncoded) {
  auto p = asset_path_from_url_path("/%2Fhome%2Fu%2Fdata%2Ftasks%2Fassets%2F%E5%9B%BE%201.png");
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->string(), "/home/u/data/tasks/assets/图 1.png");

  // In turn: nothing, a relative path, a cut-off escape, a non-hex escape, a NUL byte and a path
  // that does not start with "/".
  for (const char* bad : {"/", "/relative%2Fa.png", "/%2", "/%zz%2Fa", "/%2Fa%00b", "/C%3A%5Cx.png"})
    EXPECT_FALSE(asset_path_from_url_path(bad)) << bad;
}
