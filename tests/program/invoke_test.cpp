#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "app/data_dir.hpp"
#include "app/schema.hpp"
#include "base/files.hpp"
#include "base/json.hpp"
#include "support/invoke_runner.hpp"
#include "support/temp_dir.hpp"

using namespace vq;

using test::invoke;
using test::json_lines;
using test::shell_quote;

TEST(VelquistInvoke, FreshDataHomeAnswersDefaultSettings) {
  test::TempDir home;
  auto out = invoke(home, "get_settings");
  auto line = Json::parse(out);
  ASSERT_TRUE(line["ok"].get<bool>()) << out;
  EXPECT_EQ(line["value"].size(), 38u);
  EXPECT_NE(out.find(R"("opacity":0.6,)"), std::string::npos);
  EXPECT_NE(out.find(R"("pos_x":-1.0,)"), std::string::npos);
  EXPECT_TRUE(fs::exists(home.path() / kAppIdentifier / "data.db"));
}

TEST(VelquistInvoke, StoredOutOfRangeValuesLoadRepaired) {
  test::TempDir home;
  auto dir = home.path() / kAppIdentifier;
  fs::create_directories(dir);
  {
    auto db = open_database(dir / "data.db").value();
    ASSERT_TRUE(prepare_schema(db).ok());
    ASSERT_TRUE(db.exec("INSERT INTO settings VALUES ('opacity','7'),('pos_x','99999'),('language','\"XX\"')").ok());
  }
  auto v = Json::parse(invoke(home, "get_settings"))["value"];
  EXPECT_EQ(v["opacity"], 1.0);
  EXPECT_EQ(v["pos_x"], -1.0);
  EXPECT_EQ(v["language"], "system");
}

TEST(VelquistInvoke, JsonLinesAndErrors) {
  test::TempDir home;
  auto out = invoke(home, "", R"({"cmd":"nope","args":{}}
{"cmd":"get_settings"}
not json
)");
  auto lines = json_lines(out);
  ASSERT_EQ(lines.size(), 3u) << out;
  EXPECT_EQ(lines[0]["error"], "Command nope not found");
  EXPECT_TRUE(lines[1]["ok"].get<bool>());
  EXPECT_FALSE(lines[2]["ok"].get<bool>());
}

// Each line stands on its own: after a list in the same process, a change's
// "tasks:updated" is still the whole list, never only what changed.
TEST(VelquistInvoke, EveryTasksUpdatedLineIsTheWholeList) {
  test::TempDir home;
  auto out = invoke(home, "", R"({"cmd":"create_task","args":{"input":{"title":"one"}}}
{"cmd":"list_tasks"}
{"cmd":"create_task","args":{"input":{"title":"two"}}}
{"cmd":"create_task","args":{"input":{"title":"three"}}}
)");
  std::vector<std::vector<std::string>> lists;
  for (const auto& line : json_lines(out)) {
    if (!line.contains("event")) {
      EXPECT_TRUE(line["ok"].get<bool>()) << line;
      continue;
    }
    if (line["event"] != "tasks:updated") continue;
    const Json& payload = line["payload"];
    ASSERT_EQ(payload.size(), 2u) << line;
    ASSERT_TRUE(payload["tasks"].is_array()) << line;
    EXPECT_TRUE(payload["exceptions"].is_array()) << line;
    auto& titles = lists.emplace_back();
    for (const auto& task : payload["tasks"]) titles.push_back(task["title"].get<std::string>());
    // Tasks made within one clock tick list by their random ids.
    std::sort(titles.begin(), titles.end());
  }
  using Titles = std::vector<std::string>;
  EXPECT_EQ(lists, (std::vector<Titles>{{"one"}, {"one", "two"}, {"one", "three", "two"}})) << out;
}

TEST(VelquistInvoke, NestingTooDeepIsRefusedAndAStoredValueThatDeepStillStarts) {
  test::TempDir home;
  auto dir = home.path() / kAppIdentifier;
  fs::create_directories(dir);
  const int n = 200000;
  std::string deep = std::string(n, '[') + std::string(n, ']');
  {
    auto db = open_database(dir / "data.db").value();
    ASSERT_TRUE(prepare_schema(db).ok());
    auto st = db.prepare("INSERT INTO settings VALUES ('opacity', ?1), ('hotkey_toggle', ?1)");
    ASSERT_TRUE(st.ok());
    ASSERT_TRUE(st->bind(1, deep).run().ok());
  }
  // Too long for a command line: the line goes through a file.
  auto input = home.path() / "input.jsonl";
  std::ofstream(input) << R"({"cmd":"update_settings","args":{"patch":{"opacity":)" << deep << "}}}\n"
                       << R"({"cmd":"get_settings"})"
                       << "\n";
  auto lines = json_lines(invoke(home, "< " + shell_quote(input)));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["error"], "nesting deeper than 512 levels");
  ASSERT_TRUE(lines[1]["ok"].get<bool>()) << lines[1];
  EXPECT_EQ(lines[1]["value"]["opacity"], 0.6);
  EXPECT_EQ(lines[1]["value"]["hotkey_toggle"], "alt+q");
}

TEST(VelquistInvoke, TwoWritersOnOneDataFolderWaitForEachOther) {
  // A helper run beside another process (the program, a second helper) waits
  // for the other's write instead of failing with "database is locked".
  test::TempDir home;
  auto input = home.path() / "creates.jsonl";
  {
    std::ofstream out(input);
    for (int i = 0; i < 500; ++i) out << R"({"cmd":"create_task","args":{"input":{"title":"t)" << i << "\"}}}\n";
  }
  std::string env = "XDG_DATA_HOME=" + shell_quote(home.path()) + " HOME=" + shell_quote(home.path()) + " ";
  auto writer = [&](const char* count_file) {
    return "(" + env + VELQUIST_INVOKE_PATH + " < " + shell_quote(input) + " | grep -c '^{\"ok\":true' > " +
           shell_quote(home.path() / count_file) + ")";
  };
  // Both start on a folder that does not exist yet: they also meet while
  // creating the database.
  std::string both = writer("a.count") + " & " + writer("b.count") + " & wait";
  ASSERT_EQ(std::system(both.c_str()), 0);
  auto count = [&](const char* name) { return read_file(home.path() / name).value(); };
  EXPECT_EQ(count("a.count"), "500\n");
  EXPECT_EQ(count("b.count"), "500\n");
  auto db = open_database(home.path() / kAppIdentifier / "data.db").value();
  auto st = db.prepare("SELECT COUNT(*) FROM tasks").value();
  ASSERT_TRUE(st.step().value());
  EXPECT_EQ(st.integer(0), 1000);
}
