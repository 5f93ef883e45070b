/*
 * Checks the two passes over a canvas scene. collect_canvas_files lists the file elements with
 * their paths, and relink_canvas_files then points lost ones at extracted copies, matched by
 * element id. The second edits the scene in place and returns whether it changed anything.
 */
#include "data/backup_canvas_files.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.hpp"

namespace vq {
namespace {

namespace fs = std::filesystem;

TEST(BackupCanvasFiles, CollectsFileElementsAndRelinksOnlyLostAbsolutePaths) {
  test::TempDir tmp;
  fs::path kept = tmp.path() / "still-here.txt";
  std::ofstream(kept) << "x";
  // This file is never created: relinking goes by the map alone.
  fs::path copy = tmp.path() / "extracted.txt";
  auto element = [](const std::string& id, const Json& path) {
    Json data = {{"kind", "file"}};
    // A null path leaves the member out altogether, which is a different case from a path of the
    // wrong type.
    if (!path.is_null()) data["path"] = path;
    return Json{{"id", id}, {"customData", data}};
  };
  Json scene = {{"elements",
                 {element("gone", "/nowhere/lost.txt"),
                  element("kept", kept.string()),
                  element("relative", "assets/x/a.txt"),
                  element("no-path", nullptr),
                  element("not-text", 7),
                  element("unknown", "/nowhere/other.txt"),
                  // Nested groups are walked too; an image is not a file element.
                  {{"id", "group"}, {"children", {element("nested", "/nowhere/deep.txt")}}},
                  {{"id", "img"}, {"customData", {{"kind", "image"}, {"path", "/nowhere/img.png"}}}}}}};

  auto found = collect_canvas_files(scene);
  std::vector<std::string> ids;
  for (const auto& [id, path] : found) ids.push_back(id);
  // Only elements whose path is text are listed, so "no-path" and "not-text" are missing.
  EXPECT_EQ(ids, (std::vector<std::string>{"gone", "kept", "relative", "unknown", "nested"}));

  std::map<std::string, fs::path> extracted;
  // Copies are offered even for elements that must stay as they are, so an unchanged path below is
  // not due to a missing copy. "unknown" is the one file element without a copy.
  for (const char* id : {"gone", "kept", "relative", "no-path", "not-text", "nested"}) extracted[id] = copy;
  ASSERT_TRUE(relink_canvas_files(scene, extracted));
  const auto& els = scene["elements"];
  EXPECT_EQ(els[0]["customData"]["path"], copy.string());
  EXPECT_EQ(els[1]["customData"]["path"], kept.string());
  // A relative path is kept although a copy exists under its id.
  EXPECT_EQ(els[2]["customData"]["path"], "assets/x/a.txt");
  EXPECT_FALSE(els[3]["customData"].contains("path"));
  // The number 7 is replaced by the copy, whereas the element above, with no path at all, gains
  // none.
  EXPECT_EQ(els[4]["customData"]["path"], copy.string());
  EXPECT_EQ(els[5]["customData"]["path"], "/nowhere/other.txt");  // no copy in the archive
  EXPECT_EQ(els[6]["children"][0]["customData"]["path"], copy.string());

  Json unchanged = {{"elements", {element("kept", kept.string())}}};
  // With the file still on disk nothing is rewritten, and the result is false despite the copy on
  // offer.
  EXPECT_FALSE(relink_canvas_files(unchanged, extracted));
}

}  // namespace
}  // namespace vq
