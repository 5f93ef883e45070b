/*
 * Merges ideas in a running application and checks the rows, files, canvases and events that
 * result. SetUp builds a target, two sources and three canvases; the tests then let a merge
 * succeed, be refused by a check, or fail after files were touched, and compare the state before
 * and after. Two tests hook into file syncs to look at copies while a merge is running, and one
 * calls apply_idea_merge directly so that it can roll back the transaction itself. The last test
 * runs repoint_idea_refs on a plain JSON value.
 */
#include "inspiration/idea_merge.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/files.hpp"
#include "inspiration/idea_fixture.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

using test::IdeaTest;

// The target has one file, the first source two files, the second a file and a link: five
// attachments in all, four of them with an archived copy.
class IdeaMerge : public IdeaTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the sources folder that make writes its files into.
    IdeaTest::SetUp();
    target = make("T", "target text", {"a"}, {"t.png"});
    one = make("S1", "one", {"a", "b"}, {"s1.png", "s1.txt"});
    two = make("S2", "  ", {"c"}, {"s2.png"});
    ASSERT_TRUE(app.call("attachment_add_link", {{"ideaId", two}, {"url", "https://a.example"}}).ok);
    // Canvas c1 holds a reference under customData, which a merge rewrites. In c2 the source's id
    // stands outside customData and c3 is cut-off JSON, so both must keep their text as it is.
    app.exec(R"sql(INSERT INTO project_canvas (id, title, created_at, updated_at, canvas_json) VALUES
      ('c1', 'board', 'c', 'u', '{"z":1,"elements":[{"customData":{"ideaId":")sql" +
             one + R"sql(","b":2},"a":[]}]}'),
      ('c2', 'other', 'c', 'u', '{"ideaId":")sql" +
             one + R"sql(","customData":{"ideaId":"someone"}}'),
      ('c3', 'broken', 'c', 'u', '{"ideaId": '))sql");
    app.take_events();
  }
  // File names and contents carry the title: "s1.txt" of "S1" becomes the file "S1-s1.txt" holding
  // "S1s1.txt", so a test can tell whose bytes ended up where.
  std::string make(const std::string& title, const std::string& content, const std::vector<std::string>& tags,
                   const std::vector<std::string>& files) {
    auto id = create_idea(title, content);
    EXPECT_TRUE(app.call("idea_update", {{"id", id}, {"title", title}, {"content", content}, {"tags", tags}}).ok);
    std::vector<fs::path> paths;
    for (const auto& f : files) paths.push_back(source(title + "-" + f, title + f));
    EXPECT_TRUE(add_files(id, paths).ok);
    app.take_events();
    return id;
  }
  test::CallResult merge(const std::string& into, const std::vector<std::string>& sources_) {
    return app.call("idea_merge", {{"targetId", into}, {"sourceIds", sources_}});
  }
  // Everything a failed merge must leave as it was.
  std::string snapshot() {
    // Each row becomes one text, and the texts are sorted and joined, so a change in any of these
    // columns shows. Without ifnull, a link's NULL local_path would make its whole text NULL, and
    // group_concat would skip the row.
    return app.scalar(
        "SELECT group_concat(x, '|') FROM (SELECT id || title || content || tags || updated_at AS x "
        "FROM inspiration UNION ALL SELECT id || idea_id || position || ifnull(local_path, '') FROM "
        "inspiration_attachment UNION ALL SELECT id || canvas_json FROM project_canvas ORDER BY 1)");
  }
  // Takes the files and rows, runs the call, then expects the exact error, the same state and no
  // event. Events still waiting from earlier steps would fail the last check, so callers clear
  // them first.
  template <class F>
  void unchanged_by(F&& call, const std::string& text) {
    auto files = tree();
    auto rows = snapshot();
    auto r = call();
    EXPECT_EQ(r.error(), text);
    EXPECT_EQ(tree(), files) << text;
    EXPECT_EQ(snapshot(), rows) << text;
    EXPECT_TRUE(app.take_events().empty()) << text;
  }
  std::string target, one, two;
};

}  // namespace

TEST_F(IdeaMerge, MovesRowsAndFilesIntoTheTargetAndRemovesTheSources) {
  auto before = app.call("idea_get", {{"id", target}}).value;
  auto r = merge(target, {one, two, one});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"inspiration:store:changed"});

  const auto& merged = r.value;
  EXPECT_EQ(merged["title"], "T");
  // A source named twice counts once; a blank text adds no header.
  EXPECT_EQ(merged["content"], "target text\n\n—— 来自「S1」 ——\n\none");
  EXPECT_EQ(merged["tags"], Json::parse(R"(["a","b","c"])"));
  EXPECT_NE(merged["updated_at"], before["updated_at"]);
  ASSERT_EQ(merged["attachments"].size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const auto& a = merged["attachments"][i];
    EXPECT_EQ(a["position"], i);
    EXPECT_EQ(a["idea_id"], target);
    if (a["kind"] == "link") {
      EXPECT_EQ(a["local_path"], nullptr);
      continue;
    }
    EXPECT_EQ(a["local_path"].get<std::string>().rfind("assets/" + target + "/", 0), 0u);
    EXPECT_TRUE(fs::exists(file_of(a))) << a;
  }
  // The target's file keeps position 0, the first source's two follow at 1 and 2, and the second
  // source's file and link at 3 and 4.
  EXPECT_EQ(test::read_text(file_of(merged["attachments"][2])), "S1s1.txt");
  EXPECT_EQ(count("inspiration"), "1");
  EXPECT_FALSE(fs::exists(inspiration / "assets" / one));
  EXPECT_FALSE(fs::exists(inspiration / "assets" / two));

  // Canvas references follow, written with sorted keys; nothing else changes.
  EXPECT_EQ(app.scalar("SELECT canvas_json FROM project_canvas WHERE id = 'c1'"),
            R"({"elements":[{"a":[],"customData":{"b":2,"ideaId":")" + target + R"("}}],"z":1})");
  EXPECT_EQ(app.scalar("SELECT canvas_json FROM project_canvas WHERE id = 'c2'"),
            R"({"ideaId":")" + one + R"(","customData":{"ideaId":"someone"}})");
  EXPECT_EQ(app.scalar("SELECT canvas_json FROM project_canvas WHERE id = 'c3'"), R"({"ideaId": )");
}

TEST_F(IdeaMerge, ChecksComeBeforeAnyChange) {
  unchanged_by([&] { return merge(target, {}); }, "没有要合并的灵感");
  unchanged_by([&] { return merge(target, {one, target}); }, "不能与自身合并");
  unchanged_by([&] { return merge(target, {one, test::kUnknownId}); }, "灵感不存在");
  unchanged_by([&] { return merge(test::kUnknownId, {one}); }, "灵感不存在");

  // The target counts as its highest position plus one (45 + 1), not its rows.
  app.exec("UPDATE inspiration_attachment SET position = 45 WHERE idea_id = '" + target + "'");
  insert_links(one, 2, 10);  // one: 4 attachments; 46 + 4 = 50
  auto extra = make("S3", "", {}, {"x.txt"});
  // The file of S3 makes it 51. The next merge, with the first source alone, gets past this check
  // at exactly 50.
  unchanged_by([&] { return merge(target, {one, extra}); }, "合并后附件总数超过上限 50");

  // The 1990 characters fit on their own, but with the 11 of "target text" they make 2001, even
  // before the header is added.
  app.exec("UPDATE inspiration SET content = '" + std::string(1990, 'x') + "' WHERE id = '" + one + "'");
  unchanged_by([&] { return merge(target, {one}); }, "合并后文本超过上限 2000 字，请先精简后再合并");

  std::vector<std::string> tags;
  // The target's tag "a" is not among these 20, so the merged idea would have 21.
  for (int i = 0; i < 20; ++i) tags.push_back("n" + std::to_string(i));
  ASSERT_TRUE(app.call("idea_update", {{"id", two}, {"title", "S2"}, {"content", ""}, {"tags", tags}}).ok);
  app.take_events();
  unchanged_by([&] { return merge(target, {two}); }, "合并后标签超过上限 20 个，请先整理标签再合并");
}

TEST_F(IdeaMerge, AFailureHalfWayLeavesAllThreeAsTheyWere) {
  // The second source's archived copy is gone: its move fails after the
  // first source's files have moved.
  auto listed = app.call("idea_get", {{"id", two}}).value["attachments"];
  // The first attachment is the archived file; the link, added later, has no copy to remove.
  fs::remove(file_of(listed[0]));
  // Taken after the removal, so the missing copy is part of the state to return to. The helper
  // unchanged_by does not fit here, as only the start of the error text is known.
  auto files = tree();
  auto rows = snapshot();
  auto r = merge(target, {one, two});
  EXPECT_EQ(r.error().rfind("存档迁移失败: ", 0), 0u) << r.error();
  EXPECT_EQ(tree(), files);
  EXPECT_EQ(snapshot(), rows);
  EXPECT_TRUE(app.take_events().empty());
}

TEST_F(IdeaMerge, AFailureAfterEveryMoveStillPutsTheFilesBack) {
  // The trigger refuses to delete the second source's row. No file is missing, so the error comes
  // from the database and not from a move.
  app.exec("CREATE TRIGGER fail_second BEFORE DELETE ON inspiration WHEN old.id = '" + two +
           "' BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
  unchanged_by([&] { return merge(target, {one, two}); }, "injected failure");
}

// A kill before the commit leaves the rows as they were and whatever the
// files went through: each row must still find its file.
TEST_F(IdeaMerge, AKillBeforeTheCommitLeavesEveryRowWithItsFile) {
  app.with_db([&](Database& db) {
    ASSERT_TRUE(db.exec("BEGIN"));
    MovedFiles moved;
    std::vector<std::string> merged;
    ASSERT_TRUE(apply_idea_merge(db, {one, two}, target, inspiration, "x", {}, moved, merged));
    // Undoes the rows only. The test does not ask for the files back, just as a killed process
    // could not.
    ASSERT_TRUE(db.exec("ROLLBACK"));
  });
  auto rows =
      app.scalar("SELECT group_concat(local_path, '|') FROM inspiration_attachment WHERE local_path IS NOT NULL");
  int checked = 0;
  // Walks the paths joined by '|'. The last one has no bar after it, so it ends with the text, and
  // start then passes the end and stops the loop.
  for (size_t start = 0; start < rows.size();) {
    size_t end = rows.find('|', start);
    if (end == std::string::npos) end = rows.size();
    EXPECT_TRUE(fs::exists(inspiration / rows.substr(start, end - start))) << rows.substr(start, end - start);
    ++checked;
    start = end + 1;
  }
  // One file of the target, two of the first source and one of the second. Without this count, an
  // empty result would pass.
  EXPECT_EQ(checked, 4);
}

// Each copy in the target's folder is flushed to disk before the rows name it.
TEST_F(IdeaMerge, CopiesAreOnDiskBeforeTheCommit) {
  std::set<std::string> synced;
  std::mutex mutex;
  // The lock allows for syncs reported from another thread.
  set_file_sync_observer([&](const fs::path& p) {
    std::lock_guard lock(mutex);
    synced.insert(p.filename().string());
  });
  auto r = merge(target, {one});
  // Reset before an ASSERT can leave the test, because the observer refers to locals.
  set_file_sync_observer(nullptr);
  ASSERT_TRUE(r.ok) << r.error();
  int copies = 0;
  for (const auto& a : r.value["attachments"]) {
    if (a["name"] == "T-t.png") continue;  // the target's own, never copied
    // A copy is synced under its final name plus ".part", so that is the name to look for.
    EXPECT_TRUE(synced.contains(file_of(a).filename().string() + ".part")) << a;
    ++copies;
  }
  EXPECT_EQ(copies, 2);
}

// A start in another process sweeps the staging folder while a merge has
// its copies there: the merge keeps them (its own folder, locked), succeeds,
// and leaves no staging folder behind.
TEST_F(IdeaMerge, AStartDuringTheMergeLeavesItsCopies) {
  int sweeps = 0;
  std::vector<std::string> swept_away;
  set_file_sync_observer([&](const fs::path& p) {
    // Staged copies lie two levels below the staging folder, inside the merge's own folder; syncs
    // of other files are passed over.
    if (p.parent_path().parent_path() != merge_staging_dir(inspiration)) return;
    ++sweeps;
    remove_merge_leftovers(inspiration);
    if (!fs::exists(p)) swept_away.push_back(p.string());
  });
  auto r = merge(target, {one, two});
  set_file_sync_observer(nullptr);
  ASSERT_TRUE(r.ok) << r.error();
  // Two files of the first source and one of the second; the link has nothing to copy.
  EXPECT_EQ(sweeps, 3) << "a sweep at each copy staged";
  // The message is evaluated only when the check fails, and then the list has a first element.
  EXPECT_TRUE(swept_away.empty()) << swept_away[0];
  EXPECT_EQ(r.value["attachments"].size(), 5u);
  for (const auto& a : r.value["attachments"])
    if (a.contains("local_path") && a["local_path"].is_string()) EXPECT_TRUE(fs::exists(file_of(a))) << a;
  EXPECT_FALSE(fs::exists(merge_staging_dir(inspiration)));
}

// References are rewritten at the top, inside an array and nested in another customData. An id in
// other case, an ideaId outside customData and a customData that is plain text stay.
TEST(IdeaMergeRefs, RepointsEveryDepthAndOnlyCustomDataIdeaIds) {
  Json scene = Json::parse(R"({"customData":{"ideaId":"old"},"a":[{"customData":{"ideaId":"old","x":{"customData":
    {"ideaId":"old"}}}},{"customData":{"ideaId":"OLD"}},{"ideaId":"old"},{"customData":"old"}]})");
  EXPECT_TRUE(repoint_idea_refs(scene, "old", "new"));
  EXPECT_EQ(scene, Json::parse(R"({"customData":{"ideaId":"new"},"a":[{"customData":{"ideaId":"new","x":{"customData":
    {"ideaId":"new"}}}},{"customData":{"ideaId":"OLD"}},{"ideaId":"old"},{"customData":"old"}]})"));
  // A second pass finds nothing to change and says so, although an ideaId outside customData still
  // reads "old".
  EXPECT_FALSE(repoint_idea_refs(scene, "old", "new"));
}
