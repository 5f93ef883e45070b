// The idea library end to end through velquist-invoke on a fresh data
// folder, one process per call (or per batch of like calls), as a script
// would drive it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "app/data_dir.hpp"
#include "base/json.hpp"
#include "support/invoke_runner.hpp"
#include "support/temp_dir.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

class IdeaInvoke : public ::testing::Test {
 protected:
  void SetUp() override {
    files = home.path() / "files";
    fs::create_directories(files);
  }
  // The call's reply line (events printed before it are skipped); JSON lines
  // on standard input through a file, so no text passes a shell.
  Json call(const std::string& cmd, const Json& args) {
    auto input = home.path() / "call.jsonl";
    std::ofstream(input) << to_compact(Json{{"cmd", cmd}, {"args", args}}) << "\n";
    return test::json_lines(test::invoke(home, "< " + test::shell_quote(input))).back();
  }
  Json ok(const std::string& cmd, const Json& args) {
    auto r = call(cmd, args);
    EXPECT_TRUE(r["ok"].get<bool>()) << cmd << ": " << r;
    return r["value"];
  }
  std::string file(const std::string& name, const std::string& content) {
    std::ofstream(files / name) << content;
    return (files / name).string();
  }
  fs::path data() { return home.path() / kAppIdentifier; }
  std::set<std::string> tree() {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(home.path())) {
      auto name = e.path().filename().string();
      if (name.rfind("data.db", 0) == 0 || name.rfind("snapshot-", 0) == 0 || name == "call.jsonl") continue;
      out.insert(e.path().string());
    }
    return out;
  }
  std::vector<std::string> search(const std::string& query) {
    std::vector<std::string> titles;
    auto list = ok("idea_list", {{"query", query}});
    for (const auto& idea : list) titles.push_back(idea["title"]);
    return titles;
  }
  Json make(const std::string& title, const std::vector<std::string>& paths) {
    return ok("idea_create_composite", {{"title", title}, {"content", title + " text"}, {"paths", paths}});
  }

  test::TempDir home;
  fs::path files;
};

}  // namespace

TEST_F(IdeaInvoke, CreateSearchMergeAndMakeATask) {
  auto idea = ok("idea_create_composite", {{"title", "旅行计划"},
                                           {"content", "带上护照"},
                                           {"paths", {file("itinerary.pdf", "pdf"), file("map.png", "png")}},
                                           {"urls", {{{"url", "https://maps.example/route"}, {"title", nullptr}}}}});
  std::string id = idea["id"];
  idea = ok("idea_update", {{"id", id}, {"title", "旅行计划"}, {"content", "带上护照"}, {"tags", {"出行"}}});
  ASSERT_EQ(idea["attachments"].size(), 3u);
  for (int i = 0; i < 2; ++i) {
    std::string local = idea["attachments"][i]["local_path"];
    EXPECT_EQ(local.rfind("assets/" + id + "/", 0), 0u);
    EXPECT_TRUE(fs::is_regular_file(data() / "inspiration" / local));
  }

  // Up to 50, then the 51st is refused with no copy and no row.
  // One process for the 47: a start per call is most of this test's time under the sanitizers.
  {
    auto input = home.path() / "call.jsonl";
    std::ofstream out(input);
    for (int i = 0; i < 47; ++i)
      out << to_compact(Json{{"cmd", "attachment_add_link"},
                             {"args", {{"ideaId", id}, {"url", "https://a.example/" + std::to_string(i)}}}})
          << "\n";
  }
  int added = 0;
  for (const auto& line : test::json_lines(test::invoke(home, "< " + test::shell_quote(home.path() / "call.jsonl"))))
    if (line.contains("ok")) added += line["ok"].get<bool>() ? 1 : 0;
  ASSERT_EQ(added, 47);
  auto before = tree();
  auto r = call("attachment_add_files", {{"ideaId", id}, {"paths", {file("one-more.txt", "x")}}});
  EXPECT_EQ(r["error"], "附件总数超过上限 50");
  before.insert((files / "one-more.txt").string());
  EXPECT_EQ(tree(), before);
  EXPECT_EQ(ok("idea_get", {{"id", id}})["attachments"].size(), 50u);

  EXPECT_EQ(search("旅行"), std::vector<std::string>{"旅行计划"});
  EXPECT_EQ(search("护照"), std::vector<std::string>{"旅行计划"});
  EXPECT_EQ(search("itinerary"), std::vector<std::string>{"旅行计划"});
  EXPECT_EQ(search("出行"), std::vector<std::string>{}) << "tags are not searched";

  // A task made from the idea has copies of its files and is listed.
  auto task = ok("create_task_from_idea", {{"input", {{"title", "出发前"}}}, {"ideaId", id}});
  bool listed = false;
  auto tasks = ok("list_tasks", Json::object());
  for (const auto& t : tasks["tasks"]) {
    if (t["id"] != task["id"]) continue;
    listed = true;
    ASSERT_EQ(t["attachments"].size(), 50u);
    EXPECT_TRUE(fs::is_regular_file(data() / "tasks" / t["attachments"][1]["local_path"].get<std::string>()));
  }
  EXPECT_TRUE(listed);

  // Three ideas merge into one: rows and files move, the sources go.
  auto a = make("A", {file("a.txt", "a")});
  auto b = make("B", {file("b.png", "b")});
  auto c = make("C", {file("c.png", "c"), file("c2.txt", "c2")});
  auto merged = ok("idea_merge", {{"targetId", a["id"]}, {"sourceIds", {b["id"], c["id"]}}});
  ASSERT_EQ(merged["attachments"].size(), 4u);
  for (const auto& att : merged["attachments"])
    EXPECT_TRUE(fs::is_regular_file(data() / "inspiration" / att["local_path"].get<std::string>()));
  EXPECT_FALSE(fs::exists(data() / "inspiration" / "assets" / b["id"].get<std::string>()));
  EXPECT_EQ(call("idea_get", {{"id", c["id"]}})["error"], "灵感不存在");

  // A merge that fails half-way leaves all three as they were, files included.
  auto d = make("D", {file("d.txt", "d")});
  auto e = make("E", {file("e.txt", "e")});
  auto f = make("F", {file("f.txt", "f")});
  fs::remove(data() / "inspiration" / f["attachments"][0]["local_path"].get<std::string>());
  before = tree();
  auto ideas_before = ok("idea_list", Json::object());
  r = call("idea_merge", {{"targetId", d["id"]}, {"sourceIds", {e["id"], f["id"]}}});
  EXPECT_EQ(r["error"].get<std::string>().rfind("存档迁移失败: ", 0), 0u) << r;
  EXPECT_EQ(tree(), before);
  EXPECT_EQ(ok("idea_list", Json::object()), ideas_before);

  // A refused id changes nothing on disk.
  before = tree();
  r = call("idea_delete", {{"id", "../../tasks"}});
  EXPECT_EQ(r["error"].get<std::string>().rfind("invalid args `id`", 0), 0u) << r;
  r = call("attachment_add_files", {{"ideaId", ".."}, {"paths", {file("z.txt", "z")}}});
  EXPECT_EQ(r["error"].get<std::string>().rfind("invalid args `ideaId`", 0), 0u) << r;
  before.insert((files / "z.txt").string());
  EXPECT_EQ(tree(), before);
}
