/*
 * Drives the canvas_* commands through a running app and checks titles, stored scenes, size
 * limits, events, asset files and PNG export. Scenes and their sizes sit in database tables, which
 * some tests read or change directly with SQL to reach states the commands would make slow to
 * build; asset files lie in one folder per canvas id. Deleting a canvas touches both sides, and
 * whether its folder goes depends on what other scenes still name. Taking events empties the
 * queue, so each event check covers only what happened since the last one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "base/files.hpp"
#include "base/ids.hpp"
#include "inspiration/canvas_files.hpp"
#include "inspiration/canvas_records.hpp"
#include "support/app_fixture.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

class CanvasCommands : public ::testing::Test {
 protected:
  Json create(const std::string& title = "") {
    auto r = app.call("canvas_create", {{"title", title}});
    EXPECT_TRUE(r.ok) << r.error();
    return r.value;
  }
  // The scene travels as a plain string, so a test can send text that is not valid JSON.
  test::CallResult save(const std::string& id, const std::string& scene) {
    return app.call("canvas_save_json", {{"id", id}, {"canvasJson", scene}});
  }
  fs::path assets() { return app.data_dir() / "inspiration" / "assets"; }
  test::AppFixture app;
};

TEST_F(CanvasCommands, TitleRule) {
  // 150 characters of three UTF-8 bytes each make 450 bytes; the first 100 characters are the
  // first 300 bytes.
  const std::string han150 = [] {
    std::string s;
    for (int i = 0; i < 150; ++i) s += "画";
    return s;
  }();
  // U+3000 is the ideographic space, so trimming has to know blanks beyond ASCII for that title to
  // fall back to the default.
  struct Case {
    std::string given, stored;
  } cases[] = {
      {"", "未命名画布"},
      {" \u3000\t", "未命名画布"},
      {"  Plan  ", "Plan"},
      {han150, han150.substr(0, 300)},  // 100 characters, not 100 bytes
  };
  for (const auto& c : cases) EXPECT_EQ(create(c.given)["title"], c.stored) << c.given;
}

TEST_F(CanvasCommands, SceneRoundTripsAndListLeavesItOut) {
  auto first = create("a");
  auto second = create("b");
  const std::string scene = "{\"elements\":[{\"text\":\"中 \\\"q\\\"\"}],  \"x\" : 1e400 ";  // not even valid JSON
  auto saved = save(first["id"], scene);
  ASSERT_TRUE(saved.ok) << saved.error();
  EXPECT_EQ(saved.value.size(), 4u);  // the summary
  // Stamps are compared as text, and equality is allowed because the save may fall on the same
  // tick as the create.
  EXPECT_GE(saved.value["updated_at"].get<std::string>(), first["updated_at"].get<std::string>());
  // The scene comes back byte for byte, with its odd spacing and unclosed brace, so nothing may
  // parse or reformat it on the way.
  EXPECT_EQ(app.call("canvas_get", {{"id", first["id"]}}).value["canvas_json"], scene);

  auto list = app.call("canvas_list").value;
  ASSERT_EQ(list.size(), 2u);
  // The first canvas was saved after the second was created, yet the second leads, so the order
  // does not follow the last save.
  EXPECT_EQ(list[0]["id"], second["id"]);  // newest first
  EXPECT_FALSE(list[0].contains("canvas_json"));
  EXPECT_TRUE(app.take_event_names().empty());  // creating and saving send nothing
}

TEST_F(CanvasCommands, SceneLimitKeepsStoredSceneOnRefusal) {
  auto id = create()["id"].get<std::string>();
  // A scene of exactly the limit is accepted; the one byte added below tips it over.
  std::string scene(kMaxSceneBytes, 'x');
  ASSERT_TRUE(save(id, scene).ok);
  scene.push_back('y');
  auto refused = save(id, scene);
  EXPECT_EQ(refused.error(), "画布内容超过 32MB 上限，保存被拒绝");
  // The scene is all ASCII, so length() gives the same number whether it counts characters or
  // bytes.
  EXPECT_EQ(app.scalar(fmt::format("SELECT length(canvas_json) FROM project_canvas WHERE id = '{}'", id)),
            std::to_string(kMaxSceneBytes));
  EXPECT_EQ(save(new_uuid(), "{}").error(), "画布不存在");
}

// The canvases together hold at most kMaxCanvasTotalBytes. The file keeps
// each scene's size, so the test stands in a large canvas by its size alone.
TEST_F(CanvasCommands, TheCanvasesTogetherAreCapped) {
  auto big = create("big")["id"].get<std::string>();
  auto small = create("small")["id"].get<std::string>();
  auto size_of = [&](const std::string& id) {
    return app.scalar(fmt::format("SELECT bytes FROM project_canvas_size WHERE id = '{}'", id));
  };
  ASSERT_TRUE(save(big, "{\"中\":1}").ok);
  // The scene has 7 characters, one of which takes 3 bytes, hence 9. The untouched canvas holds {}
  // and counts 2.
  EXPECT_EQ(size_of(big), "9") << "bytes, not characters";
  EXPECT_EQ(size_of(small), "2");

  // Leaves room for exactly 10 bytes beside the large canvas. The small one's old 2 bytes are
  // replaced, not added to, so 11 bytes go one over the total and 10 just fit.
  app.exec(fmt::format("UPDATE project_canvas_size SET bytes = {} WHERE id = '{}'", kMaxCanvasTotalBytes - 10, big));
  EXPECT_EQ(save(small, "12345678901").error(), "所有画布内容合计超过 128MB 上限，保存被拒绝");
  EXPECT_EQ(app.call("canvas_get", {{"id", small}}).value["canvas_json"], "{}") << "the stored scene stays";
  EXPECT_TRUE(save(small, "1234567890").ok) << "up to the limit itself";
  // The total is now full, and a copy would add another 10 bytes.
  EXPECT_EQ(app.call("canvas_duplicate", {{"id", small}}).error(), "所有画布内容合计超过 128MB 上限，无法复制画布");
  // At a full total this passes only if the large canvas's old size is taken off first; the sum
  // then falls to 2 + 10, which leaves room for the copy below.
  ASSERT_TRUE(save(big, "{}").ok) << "a canvas's own size is not counted twice";
  EXPECT_EQ(size_of(big), "2");
  ASSERT_TRUE(app.call("canvas_duplicate", {{"id", small}}).ok);

  // Sizes the file lacks (rows written before it kept them) are filled in at start.
  app.exec("DELETE FROM project_canvas_size");
  app.restart();
  EXPECT_EQ(size_of(small), "10");
  // The large canvas, the small one and its copy each have their size back.
  EXPECT_EQ(app.scalar("SELECT COUNT(*) FROM project_canvas_size"), "3");
  // The size row has to go with its canvas, or its bytes would keep counting against the total.
  ASSERT_TRUE(app.call("canvas_delete", {{"id", big}}).ok);
  EXPECT_EQ(app.scalar("SELECT COUNT(*) FROM project_canvas_size"), "2");
}

TEST_F(CanvasCommands, DuplicateRenameDelete) {
  // With the suffix of a space and two characters, 98 becomes 101, so the copy's title loses its
  // last character. A board's title is not cut this way.
  auto source = create(std::string(98, 'n'));
  ASSERT_TRUE(save(source["id"], "{\"s\":1}").ok);
  auto copy = app.call("canvas_duplicate", {{"id", source["id"]}});
  ASSERT_TRUE(copy.ok) << copy.error();
  EXPECT_NE(copy.value["id"], source["id"]);
  EXPECT_EQ(copy.value["title"], std::string(98, 'n') + " 副");  // cut to 100 characters
  EXPECT_EQ(copy.value["created_at"], copy.value["updated_at"]);
  EXPECT_EQ(copy.value["canvas_json"], "{\"s\":1}");
  // Creating, saving and duplicating announce nothing, so the single event found after the rename
  // belongs to the rename.
  EXPECT_TRUE(app.take_event_names().empty());

  auto renamed = app.call("canvas_rename", {{"id", source["id"]}, {"title", " 新 "}});
  ASSERT_TRUE(renamed.ok);
  EXPECT_EQ(renamed.value["title"], "新");
  EXPECT_EQ(renamed.value["created_at"], source["created_at"]);
  auto events = app.take_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, "inspiration:store:changed");
  EXPECT_EQ(events[0].payload, Json({{"kind", "canvas"}}));

  // One set of arguments serves all four commands; the title matters to the rename alone.
  for (const char* cmd : {"canvas_rename", "canvas_delete", "canvas_get", "canvas_duplicate"}) {
    auto r = app.call(cmd, {{"id", new_uuid()}, {"title", "t"}});
    EXPECT_EQ(r.error(), "画布不存在") << cmd;
  }
  // Refused commands must not announce a change.
  EXPECT_TRUE(app.take_event_names().empty());

  ASSERT_TRUE(app.call("canvas_delete", {{"id", source["id"]}}).ok);
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"inspiration:store:changed"});
  EXPECT_EQ(app.call("canvas_get", {{"id", source["id"]}}).error(), "画布不存在");
}

TEST_F(CanvasCommands, AssetsAreKeptPerCanvasAndGoWithIt) {
  auto id = create()["id"].get<std::string>();
  // aGk= is Base64 for the two bytes of hi. The upper-case extension is stored in lower case.
  auto stored = app.call("canvas_asset_save", {{"canvasId", id}, {"name", "Report.PDF"}, {"dataBase64", "aGk="}});
  ASSERT_TRUE(stored.ok) << stored.error();
  // The path is relative to the inspiration folder, not to the assets folder inside it, and a
  // scene can hold it in that form.
  std::string rel = stored.value.get<std::string>();
  EXPECT_TRUE(rel.starts_with("assets/" + id + "/"));
  EXPECT_TRUE(rel.ends_with(".pdf"));
  EXPECT_EQ(read_file(app.data_dir() / "inspiration" / rel).value(), "hi");

  // A duplicate showing the pictures keeps the folder; the last canvas naming it takes it along.
  ASSERT_TRUE(save(id, "{\"files\":{\"f\":\"" + rel + "\"}}").ok);
  auto copy = app.call("canvas_duplicate", {{"id", id}}).value["id"].get<std::string>();
  // The copy's scene still names a file in this folder, so deleting the first canvas has to leave
  // the folder in place.
  ASSERT_TRUE(app.call("canvas_delete", {{"id", id}}).ok);
  EXPECT_TRUE(fs::exists(assets() / id));
  ASSERT_TRUE(app.call("canvas_delete", {{"id", copy}}).ok);
  EXPECT_TRUE(fs::exists(assets() / id));  // the copy's own folder never held them
  auto other = create()["id"].get<std::string>();
  ASSERT_TRUE(app.call("canvas_asset_save", {{"canvasId", other}, {"name", "a.png"}, {"dataBase64", "aGk="}}).ok);
  // No other scene names this canvas's folder, so it goes along with the canvas.
  ASSERT_TRUE(app.call("canvas_delete", {{"id", other}}).ok);
  EXPECT_FALSE(fs::exists(assets() / other));
}

TEST_F(CanvasCommands, AssetRefusalsWriteNothing) {
  auto id = create()["id"].get<std::string>();
  // The second id is 35 characters of a real one with a slash at the end. The last row's single
  // Base64 symbol carries 6 bits, too few for one byte.
  struct Case {
    std::string canvas, name, data, error;
  } cases[] = {
      {"../../x", "a.png", "aGk=", "画布不存在"},
      {id.substr(0, 35) + "/", "a.png", "aGk=", "画布不存在"},
      {new_uuid(), "a.png", "aGk=", "画布不存在"},
      {id, "noext", "aGk=", "不支持的文件扩展名"},
      {id, "a.tar.toolongext", "aGk=", "不支持的文件扩展名"},
      {id, "a.p-g", "aGk=", "不支持的文件扩展名"},
      {id, "a.png", "a", "文件数据解码失败: invalid Base64 (length, symbol or padding)"},
  };
  for (const auto& c : cases) {
    auto r = app.call("canvas_asset_save", {{"canvasId", c.canvas}, {"name", c.name}, {"dataBase64", c.data}});
    EXPECT_EQ(r.error(), c.error) << c.canvas << " " << c.name;
  }
  // Not even the assets folder may appear, so the id, the extension and the data all have to be
  // checked before a folder is made.
  EXPECT_FALSE(fs::exists(assets()));
  EXPECT_FALSE(fs::exists(app.data_dir().parent_path() / "x"));
}

TEST_F(CanvasCommands, ExportWritesWhereTheUserChose) {
  auto target = app.data_dir().parent_path() / "out.png";
  std::ofstream(target) << "old";
  app.platform().queue_dialog_answer(std::vector<fs::path>{target});
  auto r = app.call("canvas_export_png", {{"fileName", "a/b:c"}, {"dataBase64", base64_encode("\x89PNG")}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value, path_text(target));
  EXPECT_EQ(read_file(target).value(), "\x89PNG");
  // A leftover named after the target with a further ending would mean that a partial write stayed
  // beside it.
  for (const auto& entry : fs::directory_iterator(target.parent_path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("out.png.")) << entry.path();
  auto dialog = app.platform().dialogs_shown().back();
  EXPECT_EQ(dialog.kind, platform::FileDialog::Kind::SaveFile);
  EXPECT_EQ(dialog.default_name, "a_b_c.png");
  ASSERT_EQ(dialog.filters.size(), 1u);
  EXPECT_EQ(dialog.filters[0].name, "PNG 图片");

  // Only one answer was queued and the first export used it up. Without one the dialog counts as
  // cancelled, which is a success with a null value, not an error.
  auto cancelled = app.call("canvas_export_png", {{"fileName", "x"}, {"dataBase64", "aGk="}});
  EXPECT_TRUE(cancelled.ok);
  EXPECT_TRUE(cancelled.value.is_null());

  // No answer is queued here either, yet the result is an error and not null, so bad data is
  // reported ahead of a cancelled dialog.
  EXPECT_EQ(app.call("canvas_export_png", {{"fileName", "x"}, {"dataBase64", ""}}).error(), "PNG 数据为空");
  EXPECT_EQ(app.call("canvas_export_png", {{"fileName", "x"}, {"dataBase64", "!!!!"}}).error(),
            "PNG 数据解码失败: invalid Base64 (length, symbol or padding)");
}

TEST(SuggestedPngName, ReplacesCutsAndAppends) {
  EXPECT_EQ(suggested_png_name("a/b:c"), "a_b_c.png");
  // Seven forbidden characters give seven underscores: each is replaced singly, and runs are not
  // merged.
  EXPECT_EQ(suggested_png_name("\\*?\"<>|"), "_______.png");
  // An ending already typed is kept as part of the name, and .png is still added.
  EXPECT_EQ(suggested_png_name("x.png"), "x.png.png");
  EXPECT_EQ(suggested_png_name(std::string(130, 'a')), std::string(120, 'a') + ".png");
  std::string han;
  for (int i = 0; i < 130; ++i) han += "图";
  // The cut is at 120 characters, here 360 bytes, so no character is split; the ending comes on
  // top of that limit.
  EXPECT_EQ(suggested_png_name(han), han.substr(0, 360) + ".png");
}

}  // namespace
