/*
 * Drives the inspiration_* commands through an app of its own per test and checks both the answers
 * and what lands on disk in the data folder's inspiration directory. Boards and blocks are made
 * through commands, while pictures and damaged documents are planted straight into the folder;
 * results are read back through inspiration_list or from the files. The steps inside a test share
 * one app, its event queue and its files, so each expectation builds on the steps before it and
 * reordering them changes what is proved.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>

#include "base/files.hpp"
#include "inspiration/board_import.hpp"
#include "support/app_fixture.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

class BoardCommands : public ::testing::Test {
 protected:
  // The path is only worked out here, not created: the first test expects a listing to leave no
  // document behind. asides() therefore needs some earlier step to have made the folder, or its
  // directory iterator throws.
  void SetUp() override { dir = app.data_dir() / "inspiration"; }
  Json create(const std::string& title = "b") {
    // A failure is recorded with EXPECT because ASSERT needs a function returning void, so the
    // test carries on with whatever value came back.
    auto r = app.call("inspiration_create", {{"title", title}});
    EXPECT_TRUE(r.ok) << r.error();
    return r.value;
  }
  Json add_block(const std::string& iid, Json block) {
    auto r = app.call("inspiration_block_add", {{"iid", iid}, {"block", std::move(block)}});
    EXPECT_TRUE(r.ok) << r.error();
    return r.value;
  }
  // A document that cannot be read gives an empty string, so a before-and-after comparison proves
  // something only when the document exists at that point.
  std::string document() {
    auto text = read_file(dir / "inspirations.json");
    return text ? text.value() : "";
  }
  // Matches by name alone and returns a finished list, so callers may remove entries while looping
  // over it. The order is the directory's own; compare whole lists only when a single entry is
  // expected.
  std::vector<fs::path> asides() {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().starts_with("inspirations.json.bad-")) found.push_back(e.path());
    return found;
  }
  fs::path file(const fs::path& p, const std::string& content) {
    // Writing to a path twice replaces the old content. The temporary stream closes at the end of
    // its statement, so the bytes are in the file before the path is returned.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  test::AppFixture app;
  fs::path dir;
};

TEST_F(BoardCommands, BoardsLiveInOneDocument) {
  EXPECT_EQ(app.call("inspiration_list").value, Json::array());
  // Listing an empty store must not write the document; the first change does that.
  EXPECT_FALSE(fs::exists(dir / "inspirations.json"));
  auto board = create("  ");
  EXPECT_EQ(board["title"], "未命名灵感");
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"inspiration:store:changed"});
  // The space after the colon pins the indented layout of the file.
  EXPECT_NE(document().find("\"version\": 1,"), std::string::npos);

  auto renamed = app.call("inspiration_rename", {{"iid", board["iid"]}, {"title", std::string(100, 't')}});
  ASSERT_TRUE(renamed.ok);
  auto copy = app.call("inspiration_duplicate", {{"iid", board["iid"]}});
  ASSERT_TRUE(copy.ok) << copy.error();
  // The suffix is a space and two characters of three UTF-8 bytes each, 7 bytes, so the title
  // grows from 100 to 107.
  EXPECT_EQ(copy.value["title"].get<std::string>().size(), 100u + 7u);  // "{} 副本", no cut
  auto list = app.call("inspiration_list").value;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]["iid"], copy.value["iid"]);
  // One set of arguments serves all three commands; the title, which duplicating and deleting do
  // without, must not change the error.
  for (const char* cmd : {"inspiration_rename", "inspiration_duplicate", "inspiration_delete"})
    EXPECT_EQ(app.call(cmd, {{"iid", "nope"}, {"title", "x"}}).error(), "灵感不存在") << cmd;
}

TEST_F(BoardCommands, BlockValueRulesAndEmptyPatch) {
  auto iid = create()["iid"].get<std::string>();
  // Numbers out of range are pulled to the nearest limit, not refused: x goes from -2e7 to -1e7, w
  // from 5 up to 24 and h from 2e6 down to 1e6.
  auto stored = add_block(iid, {{"id", "b"}, {"kind", "text"}, {"x", -2e7}, {"y", 3}, {"w", 5}, {"h", 2e6}});
  EXPECT_EQ(stored["x"], -10000000.0);
  EXPECT_EQ(stored["w"], 24.0);
  EXPECT_EQ(stored["h"], 1000000.0);
  // Adding does not refuse an id the board already has, so later lookups by id have two
  // candidates.
  add_block(iid, {{"id", "b"}, {"kind", "text"}, {"x", 0}, {"y", 0}, {"w", 30}, {"h", 30}, {"text", "second"}});

  std::string before = document();
  // A null member counts as not given, which leaves this patch empty, yet the call still succeeds.
  auto same = app.call("inspiration_block_update", {{"iid", iid}, {"bid", "b"}, {"patch", {{"x", nullptr}}}});
  ASSERT_TRUE(same.ok);
  EXPECT_EQ(document(), before);  // nothing written, updated_at kept
  // An empty string is a given value, unlike null. Had the patch reached the later block, its text
  // would now be empty.
  auto cleared =
      app.call("inspiration_block_update", {{"iid", iid}, {"bid", "b"}, {"patch", {{"text", ""}, {"y", 7}}}});
  ASSERT_TRUE(cleared.ok);
  EXPECT_EQ(cleared.value["y"], 7.0);
  auto board = app.call("inspiration_list").value[0];
  EXPECT_EQ(board["blocks"][1]["text"], "second");  // the earlier of two equal ids changed
  // Even an empty patch has to name an existing block.
  EXPECT_EQ(app.call("inspiration_block_update", {{"iid", iid}, {"bid", "zz"}, {"patch", Json::object()}}).error(),
            "画布块不存在");
  // This block has a wrongly cased kind and no position or size either, so only the start of the
  // message is checked.
  auto bad = app.call("inspiration_block_add", {{"iid", iid}, {"block", {{"id", "b"}, {"kind", "Image"}}}});
  EXPECT_TRUE(bad.error().starts_with("invalid args `block` for command `inspiration_block_add`")) << bad.error();

  // The viewport is limited the same way: x 5e7 becomes 1e7 and a zoom of 0 becomes 0.01, so a
  // stored zoom cannot be zero.
  ASSERT_TRUE(app.call("inspiration_save_viewport", {{"iid", iid}, {"x", 5e7}, {"y", 1}, {"zoom", 0}}).ok);
  EXPECT_EQ(app.call("inspiration_list").value[0]["viewport"], Json({{"x", 10000000.0}, {"y", 1.0}, {"zoom", 0.01}}));
  EXPECT_TRUE(app.take_event_names().size() == 1);  // only the create announced itself
}

TEST_F(BoardCommands, DeletingImageBlocksRemovesOnlyUnsharedFilesInsideAssets) {
  auto iid = create()["iid"].get<std::string>();
  auto inside = file(dir / "assets" / iid / "a.png", "a");
  auto shared = file(dir / "assets" / iid / "s.png", "s");
  auto outside = file(app.data_dir().parent_path() / "keep.png", "k");
  std::string escape = (dir / "assets" / iid / ".." / ".." / ".." / "keep.png").string();
  auto image = [&](const std::string& id, const std::string& path) {
    add_block(iid, {{"id", id}, {"kind", "image"}, {"x", 0}, {"y", 0}, {"w", 30}, {"h", 30}, {"path", path}});
  };
  image("1", inside.string());
  image("2", shared.string());
  image("3", shared.string());
  image("4", outside.string());
  image("5", escape);
  add_block(iid, {{"id", "6"}, {"kind", "file"}, {"x", 0}, {"y", 0}, {"w", 30}, {"h", 30}, {"path", shared.string()}});
  // Block 1 is the sole user of a.png, so that file goes. Block 2 goes while blocks 3 and 6 still
  // name s.png, which therefore has to outlive this loop.
  for (const char* id : {"1", "2", "4", "5"})
    ASSERT_TRUE(app.call("inspiration_block_delete", {{"iid", iid}, {"bid", id}}).ok);
  EXPECT_FALSE(fs::exists(inside));
  EXPECT_TRUE(fs::exists(shared));
  EXPECT_TRUE(fs::exists(outside));
  // Image block 3 still names s.png at this point, so the file stays.
  ASSERT_TRUE(app.call("inspiration_block_delete", {{"iid", iid}, {"bid", "6"}}).ok);  // a file block
  EXPECT_TRUE(fs::exists(shared));
  // Block 3 is the last one naming s.png, so this delete takes the file along.
  ASSERT_TRUE(app.call("inspiration_block_delete", {{"iid", iid}, {"bid", "3"}}).ok);
  EXPECT_FALSE(fs::exists(shared));
}

TEST_F(BoardCommands, DuplicateCopiesAssetsAndDeleteRemovesThem) {
  auto iid = create()["iid"].get<std::string>();
  auto pic = file(dir / "assets" / iid / "sub" / "p.png", "p");
  auto outside = file(app.data_dir().parent_path() / "o.png", "o");
  for (auto [id, path] : {std::pair{"1", pic}, std::pair{"2", outside}})
    add_block(iid, {{"id", id}, {"kind", "image"}, {"x", 0}, {"y", 0}, {"w", 30}, {"h", 30}, {"path", path.string()}});
  auto copy = app.call("inspiration_duplicate", {{"iid", iid}}).value;
  std::string copy_iid = copy["iid"];
  // The part below the board's own folder, sub/p.png, is kept and only the iid changes. A path
  // outside that folder is carried over as it is, so both boards then name o.png.
  EXPECT_EQ(copy["blocks"][0]["path"], (dir / "assets" / copy_iid / "sub" / "p.png").string());
  EXPECT_EQ(copy["blocks"][1]["path"], outside.string());
  EXPECT_NE(copy["blocks"][0]["id"], "1");
  EXPECT_EQ(read_file(dir / "assets" / copy_iid / "sub" / "p.png").value(), "p");

  ASSERT_TRUE(app.call("inspiration_delete", {{"iid", copy_iid}}).ok);
  EXPECT_FALSE(fs::exists(dir / "assets" / copy_iid));
  EXPECT_TRUE(fs::exists(pic));
  EXPECT_TRUE(fs::exists(outside));  // outside the assets: never removed
  EXPECT_EQ(app.call("inspiration_list").value.size(), 1u);
}

TEST_F(BoardCommands, DamagedDocumentIsSetAsideNotLost) {
  const std::string damaged = R"([{"iid":"i","title":"t","created_at":"c","updated_at":"u"}])";  // a bare list
  file(dir / "inspirations.json", damaged);
  // A document that cannot be understood lists as no boards instead of an error, and this read
  // alone already makes the copy aside.
  EXPECT_EQ(app.call("inspiration_list").value, Json::array());
  auto kept = asides();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(read_file(kept[0]).value(), damaged);
  EXPECT_EQ(read_file(dir / "inspirations.json").value(), damaged);  // a read replaces nothing
  // Read again while it stays as it was: the copy aside is not made again.
  struct stat first {};
  ASSERT_EQ(::stat(kept[0].c_str(), &first), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(app.call("inspiration_list").value, Json::array());
  struct stat again {};
  ASSERT_EQ(::stat(kept[0].c_str(), &again), 0);
  EXPECT_EQ(asides(), kept);
  // Equal inode and modification time show that the copy was left alone, not written again with
  // the same bytes under the same name.
  EXPECT_EQ(again.st_ino, first.st_ino);
  EXPECT_EQ(again.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
  // With the copy in place, a change may replace the damaged document; the kept bytes must survive
  // that.
  create();
  EXPECT_EQ(read_file(kept[0]).value(), damaged);

  // Not UTF-8: copied aside too, then replaced by the next change.
  file(dir / "inspirations.json", "{\"version\":1,\"inspirations\":[], \"x\":\"\xff\"}");
  // Clears the earlier copy, so the one counted below must come from the new text.
  for (const auto& p : asides()) fs::remove(p);
  create();
  ASSERT_EQ(asides().size(), 1u);
  // Only the board just created is listed. The one made before the file was overwritten is gone,
  // so the store follows the disk and not what the app held earlier.
  EXPECT_EQ(app.call("inspiration_list").value.size(), 1u);
}

// A copy with the same bytes set aside before (by another process on the
// folder, each of whose listings reads the store anew) is not made again.
TEST_F(BoardCommands, ADamagedDocumentAlreadySetAsideIsNotCopiedAgain) {
  fs::create_directories(dir);
  for (const std::string& damaged :
       {std::string(R"({"version":1,"inspirations":{}})"), std::string("{\"x\":\"\xff\"}")}) {
    for (const auto& p : asides()) fs::remove(p);
    file(dir / "inspirations.json", damaged);
    // The stamp lies in the past, so a second copy would get a different name and raise the count
    // to 2.
    file(dir / "inspirations.json.bad-20240101-000000", damaged);
    EXPECT_EQ(app.call("inspiration_list").value, Json::array());
    EXPECT_EQ(asides().size(), 1u) << damaged;
  }
}

TEST_F(BoardCommands, UnreadableDocumentThatCannotBeSetAsideStopsEverySave) {
  // A folder in the document's place, and folders in the way of every aside name it could get.
  fs::create_directories(dir / "inspirations.json" / "x");
  std::time_t now = std::time(nullptr);
  // Aside names carry the local time to the second. Blocking 30 seconds from now on covers the
  // names the calls below can ask for, as long as they run within that window.
  for (int i = 0; i < 30; ++i) {
    std::time_t t = now + i;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The inner x keeps the folder from being empty, since a rename may replace an empty folder
    // with another folder but not a filled one.
    fs::create_directories(dir / (std::string("inspirations.json.bad-") + stamp) / "x");
  }
  EXPECT_EQ(app.call("inspiration_list").value, Json::array());
  // With no copy aside, saving would destroy the original, so the change is refused although the
  // listing just answered.
  EXPECT_EQ(app.call("inspiration_create", {{"title", "t"}}).error(),
            "inspirations.json 读取失败，已保护原文件不被覆盖；请检查文件权限后重启应用");
  EXPECT_TRUE(fs::exists(dir / "inspirations.json" / "x"));
  // There is no restart in between: saving works again as soon as the obstacle is gone.
  fs::remove_all(dir / "inspirations.json");
  create();  // readable again: works again
}

TEST_F(BoardCommands, ImportChecksTheBoardTheFileAndItsSignature) {
  auto iid = create()["iid"].get<std::string>();
  auto src = app.data_dir().parent_path();
  struct Case {
    std::string iid, name, content, error;
  } cases[] = {
      {"nope", "missing.png", "", "灵感不存在"},  // the board first, before the source
      {iid, "missing.png", "", "源文件不存在"},
      {iid, "noext", "x", "仅支持图片文件"},
      {iid, ".png", "x", "仅支持图片文件"},
      {iid, "a.txt", "x", "仅支持图片文件"},
      {iid, "png-as.jpg", "\x89PNG\r\n\x1a\n", "文件内容不是有效图片"},
      {iid, "short.png", "\x89PNG", "文件内容不是有效图片"},
      {iid, "blank.svg", " \n", "文件内容不是有效图片"},
      {iid, "gif-as.svg", "GIF89a<svg>", "文件内容不是有效图片"},
      {iid, "html.svg", "<html><body>svg</body></html>", "文件内容不是有效图片"},
  };
  for (const auto& c : cases) {
    // Rows with empty content get no file, so they name a source that does not exist.
    if (!c.content.empty()) file(src / c.name, c.content);
    auto r = app.call("inspiration_import_asset", {{"iid", c.iid}, {"srcPath", (src / c.name).string()}});
    EXPECT_EQ(r.error(), c.error) << c.name;
  }
  fs::create_directories(src / "folder.png");
  EXPECT_EQ(app.call("inspiration_import_asset", {{"iid", iid}, {"srcPath", (src / "folder.png").string()}}).error(),
            "源不是文件");
  // Accepted edge cases: an upper-case extension, an SVG behind a byte order mark and an XML
  // declaration, and a bitmap of nothing but its two signature bytes.
  for (auto [name, content] :
       {std::pair<std::string, std::string>{"photo.PNG", "\x89PNG\r\n\x1a\nrest"},
        {"drawing.svg", "\xef\xbb\xbf\n<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
        {"tiny.bmp", "BM"}}) {
    auto r = app.call("inspiration_import_asset", {{"iid", iid}, {"srcPath", file(src / name, content).string()}});
    ASSERT_TRUE(r.ok) << name << ": " << r.error();
    fs::path copy(r.value.get<std::string>());
    EXPECT_EQ(copy.parent_path(), dir / "assets" / iid);
    EXPECT_EQ(read_file(copy).value(), content);
  }
  // Above 32 MiB nothing is kept, whatever the type (a sparse file reads as zeros).
  for (const char* name : {"huge.gif", "huge.svg"}) {
    auto big = file(src / name, std::string(name).ends_with(".gif") ? "GIF89a" : "<svg>");
    // One byte over 33,554,432. Growing the file leaves its start intact, so the size is the sole
    // reason for refusal.
    fs::resize_file(big, (32u << 20) + 1);
    auto r = app.call("inspiration_import_asset", {{"iid", iid}, {"srcPath", big.string()}});
    EXPECT_EQ(r.error(), "文件超过 32MB，无法添加") << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "assets" / iid), fs::directory_iterator()), 3)
      << "only the three images above were kept";
  // The ftyp mark is looked for at offset 4, after any four bytes: seven bytes end too early to
  // hold it, eight are enough.
  EXPECT_FALSE(has_image_signature("avif", "1234fty"));
  EXPECT_TRUE(has_image_signature("avif", "1234ftyp"));
}

}  // namespace
