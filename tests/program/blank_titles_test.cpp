// The shared table of titles that draw nothing (tests/data/blank_title_cases.json),
// which the pages' tests run too: `trim_title` keeps what the table says, and
// every command that takes a title or a name treats the table's blanks as
// blank.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "base/text_trim.hpp"
#include "support/app_fixture.hpp"

using namespace vq;

namespace {

// A row of the table: a text, and the title that must remain of it. An empty title marks the text
// as a blank.
struct Case {
  std::string text, title;
};

// Throws when the table does not parse, rather than returning no cases, because the loops over an
// empty list would pass without checking anything. A missing row key throws too, through at().
std::vector<Case> table_cases() {
  std::ifstream in(VELQUIST_TEST_DATA_DIR "/blank_title_cases.json");
  std::stringstream text;
  text << in.rdbuf();
  auto table = parse_json(text.str());
  if (!table) throw std::runtime_error("blank_title_cases.json: " + table.error());
  std::vector<Case> out;
  for (const auto& c : table->at("cases"))
    out.push_back({c.at("text").get<std::string>(), c.at("title").get<std::string>()});
  return out;
}

// The texts of the rows that must trim to nothing, as the user might type them, for the commands
// to trim themselves.
std::vector<std::string> blanks() {
  std::vector<std::string> out;
  for (const auto& c : table_cases())
    if (c.title.empty()) out.push_back(c.text);
  return out;
}

// Has to return a value, so a failed call is reported with its error and the test goes on with
// whatever value the result holds.
Json value_of(const test::CallResult& r) {
  EXPECT_TRUE(r.ok) << r.error();
  return r.value;
}

}  // namespace

TEST(BlankTitles, TrimTitleKeepsWhatTheTableSays) {
  const auto cases = table_cases();
  // Keeps a table that was emptied or cut down from passing unnoticed.
  ASSERT_GT(cases.size(), 10u);
  for (const auto& c : cases) EXPECT_EQ(trim_title(c.text), c.title) << c.text;
  // A broken sequence reads as the replacement character, which draws.
  EXPECT_EQ(trim_title(" \xE2\x80 "), "\xE2\x80");
  // The string begins with U+200B, which draws nothing, but the three bytes after it are a
  // four-byte sequence cut short. These count as drawing, and the whole string comes back
  // unchanged.
  EXPECT_EQ(trim_title("\xE2\x80\x8B\xF3\xA0\x80"), "\xE2\x80\x8B\xF3\xA0\x80");
}

// Commands answer a blank in one of three ways: they refuse it with a message, keep or derive
// another name, or put a default title in its place. The records made first are shared by every
// blank, so a refused or ignored change must leave them as they were for the next round.
TEST(BlankTitles, EveryCommandRefusesOrDefaultsATitleThatDrawsNothing) {
  test::AppFixture app;
  const auto task = value_of(app.call("create_task", {{"input", {{"title", "keep"}}}}))["id"];
  // Repeats daily from 2024-05-06, so that the 2024-05-07 used below is one of its occurrences.
  const auto series = value_of(app.call(
      "create_task", {{"input", {{"title", "weekly"}, {"due_date", "2024-05-06"}, {"repeat_type", "daily"}}}}))["id"];
  const auto folder = value_of(app.call("create_folder", {{"input", {{"name", "keep"}, {"category", "work"}}}}))["id"];
  const auto link =
      value_of(app.call("task_attachment_add_link", {{"taskId", task}, {"url", "http://a.example"}}))["id"];
  const auto canvas = value_of(app.call("canvas_create", {{"title", "keep"}}))["id"];
  // The ASSERT returns only from this lambda, so one command that wrongly accepts a blank does not
  // stop the others from being tried. It also keeps error() from being read on a success.
  auto refused = [&](const char* name, const Json& args, const char* text, const std::string& blank) {
    auto r = app.call(name, args);
    ASSERT_FALSE(r.ok) << name << " " << blank;
    EXPECT_EQ(r.error(), text) << name << " " << blank;
  };
  for (const auto& blank : blanks()) {
    refused("create_task", {{"input", {{"title", blank}}}}, "任务标题不能为空", blank);
    refused("update_occurrence", {{"id", series}, {"date", "2024-05-07"}, {"fields", {{"title", blank}}}},
            "任务标题不能为空", blank);
    refused("create_folder", {{"input", {{"name", blank}, {"category", "work"}}}}, "文件夹名称不能为空", blank);
    refused("rename_folder", {{"id", folder}, {"name", blank}}, "文件夹名称不能为空", blank);
    refused("task_attachment_update_name", {{"attachmentId", link}, {"name", blank}}, "附件名不能为空", blank);
    // A blank in a patch is not an error: the update succeeds and the task keeps its old title. A
    // link falls back to its address in the same way.
    EXPECT_EQ(value_of(app.call("update_task", {{"id", task}, {"patch", {{"title", blank}}}}))["title"], "keep");
    EXPECT_EQ(value_of(app.call("task_attachment_add_link",
                                {{"taskId", task}, {"url", "http://b.example"}, {"title", blank}}))["name"],
              "http://b.example");

    const auto idea = value_of(app.call("idea_create", {{"title", blank}, {"content", ""}}));
    EXPECT_EQ(idea["title"], "未命名灵感") << blank;
    // Among tags a blank is dropped rather than replaced, so only "t" is left.
    const auto updated = value_of(
        app.call("idea_update", {{"id", idea["id"]}, {"title", blank}, {"content", ""}, {"tags", {blank, "t"}}}));
    EXPECT_EQ(updated["title"], "未命名灵感") << blank;
    EXPECT_EQ(updated["tags"], Json::array({"t"})) << blank;
    EXPECT_EQ(value_of(app.call("canvas_create", {{"title", blank}}))["title"], "未命名画布") << blank;
    EXPECT_EQ(value_of(app.call("canvas_rename", {{"id", canvas}, {"title", blank}}))["title"], "未命名画布") << blank;
  }
}
