// What idea attachments do beyond the owners' shared flow of files and pasted
// data (tests/attachments/owner_files_test.cpp): links, renames, order,
// deletes, relinks and ideas made with their attachments at once.
#include <gtest/gtest.h>

#include "base/ids.hpp"
#include "inspiration/idea_fixture.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

using test::IdeaTest;

// Gives each test one idea to attach things to, and a check for calls that must change nothing.
class IdeaAttachments : public IdeaTest {
 protected:
  void SetUp() override {
    // The base has to be set up first, since create_idea works on what it prepares.
    IdeaTest::SetUp();
    idea = create_idea("idea");
  }
  // A call that must fail with `text` and leave the files, rows and events as they were.
  template <class F>
  void refused(F&& call, const std::string& text) {
    // Callers must have taken all earlier events, or the last check fails on theirs. Test files
    // have to be made before this point too: the tree includes the sources folder, so a source
    // created inside `call` would count as a change.
    auto before = tree();
    auto rows = count("inspiration_attachment");
    auto r = call();
    EXPECT_EQ(r.error(), text);
    EXPECT_EQ(tree(), before) << text;
    EXPECT_EQ(count("inspiration_attachment"), rows) << text;
    EXPECT_TRUE(app.take_events().empty()) << text;
  }
  std::string idea;
};

}  // namespace

TEST_F(IdeaAttachments, Links) {
  // Both values are Json, so that a test can pass null for the title as well as a text.
  auto add = [&](const Json& url, const Json& title) {
    return app.call("attachment_add_link", {{"ideaId", idea}, {"url", url}, {"title", title}});
  };
  // White space around the address is trimmed, and a title of nothing but blanks is replaced by
  // the address as the name.
  auto r = add("  https://a.example/x  ", "  ");
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value["url"], "https://a.example/x");
  EXPECT_EQ(r.value["name"], "https://a.example/x");
  EXPECT_EQ(r.value["source_path"], nullptr);
  EXPECT_EQ(r.value["local_path"], nullptr);
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"inspiration:store:changed"});
  // A title with text in it is kept as it is, outer blanks included, unlike the address.
  EXPECT_EQ(add("https://a.example", " word ").value["name"], " word ");
  app.take_events();
  refused([&] { return add("ftp://a.example", nullptr); }, "仅支持 http(s) 链接");
  // The right scheme alone is not enough: an address with nothing after it gets the same refusal
  // as ftp.
  refused([&] { return add("http://", nullptr); }, "仅支持 http(s) 链接");
  // The id has the proper form but belongs to no idea, so the answer is about the missing idea and
  // not about the arguments.
  refused(
      [&] {
        return app.call("attachment_add_link", {{"ideaId", test::kUnknownId}, {"url", "https://a.example"}});
      },
      "灵感不存在");
  // Two links were added above, so 48 more make 50, and the next one would be number 51.
  insert_links(idea, 48, 2);
  refused([&] { return add("https://a.example", nullptr); }, "附件总数超过上限 50");
}

TEST_F(IdeaAttachments, RenameReorderDelete) {
  auto files = add_files(idea, {source("a.png"), source("b.txt")}).value;
  auto link = app.call("attachment_add_link", {{"ideaId", idea}, {"url", "https://a.example"}}).value;
  // Leaves the positions uneven, with both files at 0 and the link at 5. A refused reorder must
  // keep exactly these, while an accepted one has to number the list afresh.
  app.exec("UPDATE inspiration_attachment SET position = CASE kind WHEN 'link' THEN 5 ELSE 0 END");
  app.take_events();
  std::string a = files[0]["id"], b = files[1]["id"], l = link["id"];

  ASSERT_TRUE(app.call("attachment_update_name", {{"attachmentId", a}, {"name", " new "}}).ok);
  EXPECT_EQ(app.scalar("SELECT name FROM inspiration_attachment WHERE id = '" + a + "'"), "new");
  app.take_events();
  // Both the id and the name are bad here, and the error is the name's: the name is checked before
  // the attachment is looked up. The next call has a good name and so gets to the missing
  // attachment.
  refused(
      [&] {
        return app.call("attachment_update_name", {{"attachmentId", test::kUnknownId}, {"name", " "}});
      },
      "附件名不能为空");
  refused(
      [&] {
        return app.call("attachment_update_name", {{"attachmentId", test::kUnknownId}, {"name", "n"}});
      },
      "附件不存在");
  app.take_events();

  // All ids with their positions in one text, sorted by id and not by position, so two snapshots
  // differ only when a position or the set of rows does.
  auto positions = [&] {
    return app.scalar(
        "SELECT group_concat(id || ':' || position, ',') FROM (SELECT id, position FROM "
        "inspiration_attachment ORDER BY id)");
  };
  auto before = positions();
  // The order must name each attachment of the idea exactly once. The four lists leave out b, name
  // b twice, put an unknown id in b's place, and name a twice although all three are there.
  for (const Json& bad : {Json{l, a}, Json{l, a, b, b}, Json{l, a, test::kUnknownId}, Json{l, a, b, a}}) {
    EXPECT_EQ(app.call("attachment_reorder", {{"ideaId", idea}, {"orderedIds", bad}}).error(),
              "附件顺序与当前列表不一致");
    EXPECT_EQ(positions(), before);
  }
  // Positions follow the list from 0: the link gets 0, b gets 1 and a gets 2, whatever they were
  // before.
  ASSERT_TRUE(app.call("attachment_reorder", {{"ideaId", idea}, {"orderedIds", {l, b, a}}}).ok);
  auto list = app.call("idea_get", {{"id", idea}}).value["attachments"];
  EXPECT_EQ(list[0]["id"], l);
  EXPECT_EQ(list[2]["position"], 2);
  app.take_events();

  // The path of the archive's copy is worked out while the attachment still exists. Deleting must
  // remove that copy and leave the file it was made from.
  auto copy = file_of(files[0]);
  ASSERT_TRUE(fs::exists(copy));
  ASSERT_TRUE(app.call("attachment_delete", {{"attachmentId", a}}).ok);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(fs::exists(sources / "a.png"));
  // A stored path that leads out of the archive keeps its file.
  auto outside = source("outside.txt");
  // Paths are relative to the inspiration folder, so three steps up from assets/<idea> end in the
  // folder above it.
  app.exec("UPDATE inspiration_attachment SET local_path = 'assets/" + idea +
           "/../../../sources/outside.txt' "
           "WHERE id = '" +
           b + "'");
  ASSERT_TRUE(app.call("attachment_delete", {{"attachmentId", b}}).ok);
  EXPECT_TRUE(fs::exists(outside));
  app.take_events();
  // The row was deleted even though the file was kept, so a second delete finds no attachment.
  refused([&] { return app.call("attachment_delete", {{"attachmentId", b}}); }, "附件不存在");
}

TEST_F(IdeaAttachments, RelinkPointsAtAnotherFile) {
  auto added = add_files(idea, {source("a.png"), source("b.txt")}).value;
  // Both paths are noted before the relinks, which replace the values they are worked out from.
  auto old_image = file_of(added[0]);
  auto old_file = file_of(added[1]);
  app.take_events();

  // A plain file is only pointed at after a relink: the new source path is stored, the local path
  // is null and the former copy is gone.
  auto r = app.call("attachment_relink", {{"attachmentId", added[1]["id"]}, {"newPath", source("c.txt").string()}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value["source_path"], (sources / "c.txt").string());
  EXPECT_EQ(r.value["local_path"], nullptr);
  EXPECT_FALSE(fs::exists(old_file));

  // An image is copied into the archive again, also with its extension in capitals. The copy must
  // hold the new file's content, and the old copy must be gone.
  r = app.call("attachment_relink", {{"attachmentId", added[0]["id"]}, {"newPath", source("d.PNG", "d").string()}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_FALSE(fs::exists(old_image));
  EXPECT_EQ(test::read_text(file_of(r.value)), "d");
  app.take_events();

  // A folder exists but is not a file, so its error differs from the one for a path that leads
  // nowhere.
  refused(
      [&] {
        return app.call("attachment_relink", {{"attachmentId", added[0]["id"]}, {"newPath", sources.string()}});
      },
      "目标不是文件");
  refused(
      [&] {
        return app.call("attachment_relink",
                        {{"attachmentId", added[0]["id"]}, {"newPath", (sources / "none").string()}});
      },
      "新文件不存在");
}

TEST_F(IdeaAttachments, CompositeIdeaIsMadeWholeOrNotAtAll) {
  // One path and two addresses give three attachments, the file first and then the links in the
  // order given. The single event shows that the idea is announced once, not once for each
  // attachment.
  auto r =
      app.call("idea_create_composite",
               {{"title", " 拖入 "},
                {"content", ""},
                {"paths", {source("a.png").string()}},
                {"urls", Json::parse(R"([{"url":"https://a.example","title":null},{"url":"https://b.example"}])")}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value["title"], "拖入");
  ASSERT_EQ(r.value["attachments"].size(), 3u);
  EXPECT_EQ(r.value["attachments"][0]["kind"], "image");
  EXPECT_EQ(r.value["attachments"][2]["url"], "https://b.example");
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"inspiration:store:changed"});

  auto ideas = count("inspiration");
  std::vector<std::string> fifty;
  for (int i = 0; i < 50; ++i) fifty.push_back(source("f" + std::to_string(i) + ".txt").string());
  // Taken after the fifty sources are written, so that they are not mistaken for something the
  // refused calls left behind.
  auto tree_before = tree();
  // The limit counts files and links together: 50 files and one link make 51.
  EXPECT_EQ(app.call("idea_create_composite",
                     {{"title", "t"}, {"content", ""}, {"paths", fifty}, {"urls", {{{"url", "https://a.example"}}}}})
                .error(),
            "附件总数超过上限 50");
  // The file alone would be fine; the bad link has to stop the whole idea, with no row and no
  // copied file left.
  EXPECT_EQ(app.call("idea_create_composite",
                     {{"title", "t"}, {"content", ""}, {"paths", {fifty[0]}}, {"urls", {{{"url", "ftp://a.example"}}}}})
                .error(),
            "仅支持 http(s) 链接");
  fifty.push_back(source("f50.txt").string());
  EXPECT_EQ(app.call("idea_create_composite", {{"title", "t"}, {"content", ""}, {"paths", fifty}}).error(),
            "附件总数超过上限 50");
  // The test itself wrote this last source after the snapshot, so it is added by hand before the
  // trees are compared.
  tree_before.insert((sources / "f50.txt").string());
  EXPECT_EQ(count("inspiration"), ideas);
  EXPECT_EQ(tree(), tree_before);
  EXPECT_TRUE(app.take_events().empty());
  // An entry without its url fails as a wrong argument. Only the start of the message is compared:
  // rfind from position 0 returns 0 just when the text begins with it.
  EXPECT_EQ(app.call("idea_create_composite",
                     {{"title", "t"}, {"content", ""}, {"urls", Json::parse(R"([{"title":"no url"}])")}})
                .error()
                .rfind("invalid args `urls`", 0),
            0u);
}

TEST_F(IdeaAttachments, CheckPaths) {
  // One answer for each path in the order given: an empty path is false, a folder counts as
  // existing, and a missing path is false.
  auto r = app.call("inspiration_check_paths", {{"paths", {"", sources.string(), (sources / "none").string()}}});
  EXPECT_EQ(r.value, Json::parse("[false,true,false]"));
  EXPECT_EQ(app.call("inspiration_check_paths", {{"paths", Json::array()}}).value, Json::array());
}
