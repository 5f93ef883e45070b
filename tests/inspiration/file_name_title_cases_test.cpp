// The shared table of titles made from a file's name
// (tests/data/file_name_title_cases.json), which the pages' tests run too:
// the title of an older idea's repair and of a handed-over file must be the
// table's.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/json.hpp"
#include "inspiration/idea_hand_over.hpp"
#include "inspiration/idea_text.hpp"

using namespace vq;

TEST(FileNameTitleCases, HostTitlesEveryNameAsTheTableSays) {
  std::ifstream in(VELQUIST_TEST_DATA_DIR "/file_name_title_cases.json");
  std::stringstream text;
  text << in.rdbuf();
  auto table = parse_json(text.str());
  ASSERT_TRUE(table) << table.error();
  ASSERT_FALSE(table->at("cases").empty());
  for (const auto& c : table->at("cases")) {
    const auto name = c.at("name").get<std::string>();
    const auto title = c.at("title").get<std::string>();
    EXPECT_EQ(title_from_file_name(name), title) << name;
    EXPECT_EQ(handed_over_title(UiLanguage::Chinese, {"/home/u/" + name}, "2026-01-02 03:04"), title) << name;
  }
}
