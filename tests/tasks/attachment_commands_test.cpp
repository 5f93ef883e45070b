// What task attachments do beyond the owners' shared flow of files and pasted
// data (tests/attachments/owner_files_test.cpp): links, their titles, order,
// deletes.
#include <gtest/gtest.h>

#include <fstream>

#include "attachments/attachment_helpers.hpp"
#include "base/http_fetch.hpp"
#include "support/app_fixture.hpp"
#include "support/local_page_server.hpp"
#include "support/temp_dir.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

// Lets title fetches reach one local server for the length of a test.
struct PrivatePortScope {
  explicit PrivatePortScope(std::uint16_t port) { set_private_fetch_port(port); }
  // Runs even when a failed ASSERT leaves the test early, so the permission does not leak into
  // later tests of the same process.
  ~PrivatePortScope() { set_private_fetch_port(0); }
};

// Each test starts with its own app and one task. Commands go through app.call, while insert_row
// writes to the table directly to set up ids, positions and paths of the test's choosing.
class AttachmentCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = app.call("create_task", {{"input", {{"title", "t"}}}});
    ASSERT_TRUE(r.ok) << r.error();
    task = r.value["id"].get<std::string>();
    tasks_dir = app.data_dir() / "tasks";
    // Drops the events of the set-up, so that later checks see only what the test itself caused.
    app.take_events();
  }
  // Parameter ?1 fills both id and name. A failed ASSERT inside the lambda leaves only the lambda:
  // the test is marked as failed but runs on.
  void insert_row(const std::string& id, const std::string& task_id, std::int64_t position,
                  std::optional<std::string> local_path = {}) {
    app.with_db([&](Database& db) {
      auto st = db.prepare(
                      "INSERT INTO task_attachment (id, task_id, kind, name, local_path, position, created_at) "
                      "VALUES (?1, ?2, 'file', ?1, ?3, ?4, 'c')")
                    .value();
      ASSERT_TRUE(st.bind(1, id).bind(2, task_id).bind(3, local_path).bind(4, position).run().ok());
    });
  }
  // Keeps the order of the list, so comparing the result checks the sorting as well as the
  // members.
  Json ids_of(const Json& list) {
    Json ids = Json::array();
    for (const auto& a : list) ids.push_back(a["id"]);
    return ids;
  }

  test::AppFixture app;
  std::string task;
  fs::path tasks_dir;
};

}  // namespace

// A title of blanks counts as none, and the trimmed URL becomes the name with its letter case
// untouched. A title with text in it is kept as given, outer spaces included.
TEST_F(AttachmentCommands, AddLinkTrimsTheUrlAndNamesItAfterTheTitle) {
  auto r =
      app.call("task_attachment_add_link", {{"taskId", task}, {"url", "  HTTPS://Example.org/A  "}, {"title", "   "}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value["url"], "HTTPS://Example.org/A");
  EXPECT_EQ(r.value["name"], "HTTPS://Example.org/A");
  EXPECT_EQ(r.value["kind"], "link");
  EXPECT_EQ(r.value["position"], 0);
  EXPECT_TRUE(r.value["local_path"].is_null());
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"tasks:updated"});

  r = app.call("task_attachment_add_link", {{"taskId", task}, {"url", "http://a.example"}, {"title", " 说明 "}});
  EXPECT_EQ(r.value["name"], " 说明 ");
  EXPECT_EQ(r.value["position"], 1);
}

TEST_F(AttachmentCommands, AddLinkRefusals) {
  struct Case {
    Json args;
    const char* text;
  };
  // The first case is wrong twice, with an unknown task and an ftp URL, and expects the task's
  // message: the task is checked before the URL.
  for (const auto& c : std::vector<Case>{{{{"taskId", test::kUnknownId}, {"url", "ftp://x"}}, "任务不存在"},
                                         {{{"taskId", task}, {"url", "ftp://example.org"}}, "仅支持 http(s) 链接"},
                                         {{{"taskId", task}, {"url", "https://a b.example"}}, "仅支持 http(s) 链接"},
                                         {{{"taskId", task}, {"url", "http://"}}, "仅支持 http(s) 链接"}}) {
    auto r = app.call("task_attachment_add_link", c.args);
    EXPECT_EQ(r.error(), c.text) << c.args;
    EXPECT_TRUE(app.take_events().empty());
  }
  // Rows at positions 0 to 48 leave room for one more. The 50th attachment is taken at position 49
  // and the 51st is refused.
  for (int i = 0; i < 49; ++i) insert_row("a" + std::to_string(i), task, i);
  auto r = app.call("task_attachment_add_link", {{"taskId", task}, {"url", "https://x.example"}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value["position"], 49);
  r = app.call("task_attachment_add_link", {{"taskId", task}, {"url", "https://x.example"}});
  EXPECT_EQ(r.error(), "附件总数超过上限 50");
}

// Rows b and c share position 1, and b was inserted first, so it comes first. Row a was inserted
// after b but has position 0 and leads the list. Row x belongs to the other task and must not show
// up.
TEST_F(AttachmentCommands, ListsKeepPositionThenInsertionOrder) {
  auto r = app.call("create_task", {{"input", {{"title", "u"}}}});
  auto other = r.value["id"].get<std::string>();
  insert_row("b", task, 1);
  insert_row("x", other, 0);
  insert_row("a", task, 0);
  insert_row("c", task, 1);
  EXPECT_EQ(ids_of(app.call("task_attachment_list", {{"taskId", task}}).value), Json::parse(R"(["a","b","c"])"));
  // An unknown task gives an empty list here, not an error.
  EXPECT_EQ(app.call("task_attachment_list", {{"taskId", test::kUnknownId}}).value, Json::array());
  auto listed = app.call("list_tasks").value;
  // The else branch takes every other task to be the second one, so the check relies on the app
  // holding just these two.
  for (const auto& t : listed["tasks"])
    EXPECT_EQ(ids_of(t["attachments"]), t["id"] == task ? Json::parse(R"(["a","b","c"])") : Json::parse(R"(["x"])"));
}

// Four rows cover the kinds of local_path: a copy in the assets folder, an absolute path to a
// user's file, a path that climbs out with "..", and none at all. Only the first may cost a file.
TEST_F(AttachmentCommands, DeleteRemovesOnlyCopiesInsideTheAssetsFolder) {
  fs::create_directories(tasks_dir / "assets" / task);
  std::ofstream(tasks_dir / "assets" / task / "copy.png") << "x";
  std::ofstream(tasks_dir / "outside.txt") << "x";
  auto mine = app.data_dir().parent_path() / "user-file.txt";
  std::ofstream(mine) << "x";
  insert_row("10000000-0000-4000-8000-000000000001", task, 0, "assets/" + task + "/copy.png");
  insert_row("10000000-0000-4000-8000-000000000002", task, 1, mine.string());
  // The two ".." lead from assets/<task> up to the tasks folder, where outside.txt really exists.
  // A delete that joined the path without a containment check would remove it.
  insert_row("10000000-0000-4000-8000-000000000003", task, 2, "assets/" + task + "/../../outside.txt");
  insert_row("10000000-0000-4000-8000-000000000004", task, 3);

  for (const char* id : {"10000000-0000-4000-8000-000000000001", "10000000-0000-4000-8000-000000000002",
                         "10000000-0000-4000-8000-000000000003", "10000000-0000-4000-8000-000000000004"}) {
    auto r = app.call("task_attachment_delete", {{"attachmentId", id}});
    // The row goes and the event is sent even where the file has to stay, so a bad path never
    // makes an attachment undeletable.
    ASSERT_TRUE(r.ok) << id << ": " << r.error();
    EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"tasks:updated"});
  }
  EXPECT_EQ(app.scalar("SELECT COUNT(*) FROM task_attachment"), "0");
  EXPECT_FALSE(fs::exists(tasks_dir / "assets" / task / "copy.png"));
  EXPECT_TRUE(fs::exists(mine));
  EXPECT_TRUE(fs::exists(tasks_dir / "outside.txt"));

  // The row is already gone: a repeated delete is an error and sends no event.
  auto r = app.call("task_attachment_delete", {{"attachmentId", "10000000-0000-4000-8000-000000000001"}});
  EXPECT_EQ(r.error(), "附件不存在");
  EXPECT_TRUE(app.take_events().empty());
}

TEST_F(AttachmentCommands, FetchTitleRenamesTheLinkWithThePageTitle) {
  test::LocalPageServer server([](const std::string&) {
    // Holds both kinds of title, so the result shows that og:title wins over the title element and
    // that "&amp;" is decoded to "&".
    return test::html_response(R"(<meta property="og:title" content="周报 &amp; 计划"><title>x</title>)");
  });
  // An optional, so that the permission can be withdrawn halfway through the test with reset().
  std::optional<PrivatePortScope> allow(std::in_place, server.port());
  auto link = app.call("task_attachment_add_link", {{"taskId", task}, {"url", server.url("/page")}});
  ASSERT_TRUE(link.ok) << link.error();
  app.take_events();

  auto r = app.call("task_attachment_fetch_title", {{"attachmentId", link.value["id"]}, {"url", server.url("/page")}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value, "周报 & 计划");
  EXPECT_EQ(app.scalar("SELECT name FROM task_attachment"), "周报 & 计划");
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"tasks:updated"});

  r = app.call("task_attachment_fetch_title", {{"attachmentId", test::kUnknownId}, {"url", server.url("/page")}});
  EXPECT_EQ(r.error(), "附件不存在");
  EXPECT_TRUE(app.take_events().empty());
  EXPECT_EQ(server.requests().size(), 2u) << "the page was fetched before the row was looked up";
  allow.reset();

  r = app.call("task_attachment_fetch_title", {{"attachmentId", link.value["id"]}, {"url", server.url("/page")}});
  // rfind with position 0 tests for a prefix, as details follow it. The request count stays at 2,
  // so the server saw no request from this call.
  EXPECT_EQ(r.error().rfind("请求失败: ", 0), 0u) << r.error();
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(AttachmentHelpers, ExtensionsImagesAndContainment) {
  EXPECT_EQ(lowercase_extension("/x/Photo.JPG"), "jpg");
  EXPECT_TRUE(is_image_path("/x/Photo.JPG"));
  EXPECT_EQ(lowercase_extension("/x/notes"), "");
  // The leading dot belongs to the file's name and starts no extension.
  EXPECT_EQ(lowercase_extension("/x/.bashrc"), "");
  EXPECT_EQ(lowercase_extension("a.tar.GZ"), "gz");
  EXPECT_FALSE(is_image_path("a.pdf"));

  // Canonical paths by whole components: neither ".." nor a link leads out.
  test::TempDir tmp;
  // The tree holds the ways out that the checks try: a sibling whose name begins with "assets", a
  // folder link to the outside, and a file link that itself lies inside.
  auto assets = tmp.path() / "tasks" / "assets";
  fs::create_directories(assets / "t");
  fs::create_directories(tmp.path() / "tasks" / "assets2");
  fs::create_directories(tmp.path() / "outside");
  fs::create_directory_symlink(tmp.path() / "outside", assets / "escape");
  fs::create_symlink(tmp.path() / "outside" / "f.png", assets / "t" / "link.png");
  // f.png was never created and still counts as inside, because its folder exists. The last path
  // check, below a missing folder, is refused.
  EXPECT_TRUE(path_is_within(assets / "t" / "f.png", assets));
  EXPECT_TRUE(path_is_within(assets / "t" / "link.png", assets)) << "the link itself, not its target";
  // A plain string prefix test would accept this one, since "assets2" starts with "assets".
  EXPECT_FALSE(path_is_within(tmp.path() / "tasks" / "assets2" / "f.png", assets));
  EXPECT_FALSE(path_is_within(assets / ".." / "f.png", assets));
  EXPECT_FALSE(path_is_within(assets / "t" / ".." / ".." / "assets2" / "f.png", assets));
  EXPECT_FALSE(path_is_within(assets / "escape" / "f.png", assets));
  EXPECT_FALSE(path_is_within(assets, assets));
  EXPECT_FALSE(path_is_within(assets / "missing" / "f.png", assets));

  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "c:"}) EXPECT_FALSE(is_plain_component(bad)) << bad;
  // The explicit length keeps the NUL byte and the "b" after it; from the bare literal the string
  // would end at "a".
  EXPECT_FALSE(is_plain_component(std::string("a\0b", 3)));
  EXPECT_TRUE(is_plain_component("0b5c1c1e-4a8e-4a55-9a0e-5d3f0e1c2b3a"));

  EXPECT_TRUE(is_http_url(" http://a.example "));
  // The bytes C2 A0 are a no-break space in UTF-8. The literal is split because the "b" would
  // otherwise be read as another hex digit of the escape.
  EXPECT_FALSE(
      is_http_url("https://a\xC2\xA0"
                  "b.example"));
  EXPECT_FALSE(is_http_url("https://a\x01.example"));
  // 8 characters of scheme and 2041 of host make 2049, one more than 2048.
  EXPECT_FALSE(is_http_url("https://" + std::string(2041, 'a')));
}
