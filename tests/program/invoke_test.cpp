#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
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

namespace {

// A reader of the lines holding the task list: a "tasks:updated" with a base
// applies to the list of that version, as the pages apply it
// (web/src/bridge/keptPayloads.ts); one without is the whole list.
struct HeldTasks {
  std::optional<std::uint64_t> version;
  Json tasks = Json::array();

  // False where the line does not apply to what is held.
  bool take(const Json& line) {
    const Json& payload = line["payload"];
    if (!line.contains("base")) {
      tasks = payload["tasks"];
    } else {
      if (line["base"].get<std::uint64_t>() != version) return false;
      const Json& edit = payload["lists"]["tasks"];
      std::set<std::string> gone(edit["drop"].begin(), edit["drop"].end());
      for (const auto& put : edit["put"]) gone.insert(put[1]["id"].get<std::string>());
      Json out = Json::array();
      std::size_t from = 0;
      auto keep_until = [&](std::size_t length) {
        while (out.size() < length && from < tasks.size()) {
          const Json& task = tasks[from++];
          if (!gone.contains(task["id"].get<std::string>())) out.push_back(task);
        }
      };
      for (const auto& put : edit["put"]) {
        keep_until(put[0].get<std::size_t>());
        out.push_back(put[1]);
      }
      keep_until(SIZE_MAX);
      tasks = std::move(out);
    }
    version = line["version"].get<std::uint64_t>();
    return true;
  }

  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& task : tasks) out.push_back(task["title"].get<std::string>());
    // Tasks made within one clock tick list by their random ids.
    std::sort(out.begin(), out.end());
    return out;
  }
};

std::string creates(int n) {
  std::string lines;
  for (int i = 0; i < n; ++i)
    lines += R"({"cmd":"create_task","args":{"input":{"title":"t)" + std::to_string(i) + "\"}}}\n";
  return lines;
}

}  // namespace

// A reader of the lines alone follows the list: the first "tasks:updated" of
// a run is whole, each later one only what changed since the version before
// it (a list_tasks reply says the version it holds); --whole-lists prints
// every one whole.
TEST(VelquistInvoke, TasksUpdatedLinesFollowTheListByVersion) {
  const std::string script = R"({"cmd":"create_task","args":{"input":{"title":"one"}}}
{"cmd":"list_tasks"}
{"cmd":"create_task","args":{"input":{"title":"two"}}}
{"cmd":"create_task","args":{"input":{"title":"three"}}}
)";
  for (bool whole_lists : {false, true}) {
    SCOPED_TRACE(whole_lists ? "--whole-lists" : "changes");
    test::TempDir home;
    auto out = invoke(home, whole_lists ? "--whole-lists" : "", script);
    HeldTasks held;
    std::vector<std::vector<std::string>> seen;
    std::vector<std::uint64_t> versions;
    for (const auto& line : json_lines(out)) {
      if (line.contains("ok")) {
        ASSERT_TRUE(line["ok"].get<bool>()) << line;
        if (!line.contains("version")) continue;
        // The list reply: the list of the last line's version.
        EXPECT_EQ(line["event"], "tasks:updated");
        EXPECT_EQ(line["version"].get<std::uint64_t>(), held.version);
        EXPECT_EQ(line["value"]["tasks"], held.tasks);
        continue;
      }
      if (line["event"] != "tasks:updated") continue;
      const bool changes = !versions.empty() && !whole_lists;
      EXPECT_EQ(line.contains("base"), changes) << line;
      if (changes) {
        EXPECT_EQ(line["payload"]["lists"]["tasks"]["put"].size(), 1u) << line;
      }
      ASSERT_TRUE(held.take(line)) << line;
      versions.push_back(*held.version);
      seen.push_back(held.titles());
    }
    using Titles = std::vector<std::string>;
    EXPECT_EQ(seen, (std::vector<Titles>{{"one"}, {"one", "two"}, {"one", "three", "two"}})) << out;
    EXPECT_EQ(versions, (std::vector<std::uint64_t>{1, 2, 3}));
  }
}

// A scripted run's output follows its changes: four times the creates print
// about four times the bytes (whole lists gave sixteen).
TEST(VelquistInvoke, OutputOfARunGrowsWithItsCreates) {
  auto bytes = [](int n) {
    test::TempDir home;
    auto input = home.path() / "creates.jsonl";
    std::ofstream(input) << creates(n);
    return invoke(home, "< " + shell_quote(input)).size();
  };
  const std::size_t fifty = bytes(50), two_hundred = bytes(200);
  EXPECT_GT(two_hundred, 3 * fifty);
  EXPECT_LT(two_hundred, 5 * fifty);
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
  std::ofstream(input) << creates(500);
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
