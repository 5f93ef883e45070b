/*
 * Checks the text rules for ideas and the JSON readers of their records. The first tests give the
 * functions for titles, contents and tags input at and just past their limits, and cover the JSON
 * text of the tags column. The last two read records and link materials in object and array form,
 * and pin the texts of several errors.
 */
#include "inspiration/idea_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/record_json.hpp"
#include "inspiration/idea_records.hpp"

using namespace vq;

namespace {

// A piece may be several bytes long, so n counts characters when the piece is one character.
std::string repeat(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

}  // namespace

TEST(IdeaText, TitleAndContentCountCharactersNotBytes) {
  // The ideographic space U+3000 is trimmed like ASCII blanks, and a title with nothing left gets
  // the default.
  EXPECT_EQ(normalize_idea_title(" \u3000 \t"), "未命名灵感");
  EXPECT_EQ(normalize_idea_title(repeat("a", 150)), repeat("a", 100));
  // 100 characters outside the BMP: 400 UTF-8 bytes, 200 UTF-16 units.
  EXPECT_EQ(normalize_idea_title(repeat("😀", 100)), repeat("😀", 100));
  EXPECT_EQ(normalize_idea_title(repeat("😀", 101)), repeat("😀", 100));
  EXPECT_EQ(normalize_idea_content("  word \n"), "word");
  // Trimming comes before the cut: the other way round, the leading space would use up one place
  // and leave 1999 characters.
  EXPECT_EQ(normalize_idea_content(" " + repeat("字", 2500)), repeat("字", 2000));
}

// Tags are trimmed and cut to 20 characters before duplicates are dropped, so two that differ only
// in the 21st become one. Case counts, blanks are dropped, and the first 20 tags are kept.
TEST(IdeaText, TagRule) {
  struct Case {
    std::vector<std::string> given, kept;
  };
  std::vector<std::string> many;
  for (int i = 0; i < 25; ++i) many.push_back("t" + std::to_string(i));
  std::vector<std::string> first20(many.begin(), many.begin() + 20);
  for (const auto& c : std::vector<Case>{
           {{" a ", "a", "", "A"}, {"a", "A"}},
           {many, first20},
           {{repeat("x", 20) + "1", repeat("x", 20) + "2"}, {repeat("x", 20)}},
           {{"  ", "\u3000"}, {}},
       })
    EXPECT_EQ(normalize_tags(c.given), c.kept);
}

TEST(IdeaText, TagsColumnForm) {
  EXPECT_EQ(tags_to_json({}), "[]");
  // The "é" and the slash are written as they are; the quote, the backslash and the control
  // characters are escaped.
  EXPECT_EQ(tags_to_json({"a\"b\\c", "d/é", std::string("\x01\t\n", 3)}), R"(["a\"b\\c","d/é","\u0001\t\n"])");
  EXPECT_EQ(parse_tags_json(R"(["a","b"] )"), (std::vector<std::string>{"a", "b"}));
  // One wrong element spoils the whole column: the "a" beside a number is not kept.
  for (const char* bad : {"word", R"({"a":1})", "[1,2]", R"(["a",1])", "[", ""})
    EXPECT_TRUE(parse_tags_json(bad).empty()) << bad;
}

TEST(IdeaText, RepairTitles) {
  // U+0085 is a control character of two UTF-8 bytes, and both must go.
  EXPECT_EQ(strip_title_chars("a/b:c*?\"<>|\\d\x01\u0085e"), "abcde");
  // The limit covers the kept text, not the mark: 31 characters become 30 and the ellipsis.
  EXPECT_EQ(truncate_with_ellipsis(repeat("a", 31), 30), repeat("a", 30) + "…");
  EXPECT_EQ(truncate_with_ellipsis(repeat("a", 30), 30), repeat("a", 30));

  // Titles from file names: tests/data/file_name_title_cases.json.

  struct ContentCase {
    std::string content, title;
  };
  // The first line that is not blank is trimmed, stripped and cut. The default applies only when
  // there is no such line: "***" is chosen, loses all its characters and gives an empty title, and
  // "next" is not tried.
  for (const auto& c : std::vector<ContentCase>{{"\n\n  two words  \r\nrest", "two words"},
                                                {" \n\t\n", "未命名灵感"},
                                                {"", "未命名灵感"},
                                                {repeat("c", 40), repeat("c", 30) + "…"},
                                                {"a/b:c", "abc"},
                                                {"***\nnext", ""}})
    EXPECT_EQ(title_from_content(c.content), c.title) << c.content;
}

TEST(IdeaRecords, ReaderAcceptsBothFormsAndNamesWhatIsWrong) {
  auto idea = read_record_json<Idea>(
      Json::parse(R"({"id":"i","title":"t","content":"c","tags":["x"],"created_at":"a","updated_at":"b","extra":1})"));
  ASSERT_TRUE(idea) << idea.error();
  // Attachments may be left out of the object form, and the unknown key "extra" is ignored.
  EXPECT_TRUE(idea->attachments.empty());
  EXPECT_EQ(idea->tags, std::vector<std::string>{"x"});

  auto missing =
      read_record_json<Idea>(Json::parse(R"({"id":"i","title":"t","content":"c","tags":[],"created_at":"a"})"));
  EXPECT_EQ(missing.error(), "missing field `updated_at`");
  // In the array form a value is known by its place, so one that stops short is refused by its
  // length instead of by a field's name.
  auto short_array = read_record_json<Idea>(Json::parse(R"(["i","t","c",[],"a"])"));
  EXPECT_EQ(short_array.error(), "invalid length 5, expected struct Idea with 7 elements");

  auto link = read_record_json<Attachment>(Json::parse(R"(["a","i","link","n",null,null,"https://x.example",3,"c"])"));
  ASSERT_TRUE(link) << link.error();
  EXPECT_EQ(link->position, 3);
  // The paths and the url are absent as well, yet the error names the position.
  auto no_position = read_record_json<Attachment>(
      Json::parse(R"({"id":"a","idea_id":"i","kind":"file","name":"n","created_at":"c"})"));
  EXPECT_EQ(no_position.error(), "missing field `position`");
  auto eight = read_record_json<Attachment>(Json::parse(R"(["a","i","link","n",null,null,null,3])"));
  EXPECT_FALSE(eight);

  EXPECT_TRUE(read_ideas_json(Json(nullptr)).value().empty());
  // Writing puts in the attachments even when empty and does not bring "extra" back.
  Json written = *idea;
  EXPECT_EQ(to_compact(written),
            R"({"id":"i","title":"t","content":"c","tags":["x"],"created_at":"a","updated_at":"b","attachments":[]})");
}

// An object may have further keys, but an array must hold exactly two texts, title first.
TEST(IdeaRecords, TaskLinkMaterialIsAnObjectOrAPairOfTexts) {
  EXPECT_TRUE(TaskLinkMaterial::from_json(Json::parse(R"({"title":"t","url":"u","x":1})")));
  auto pair = TaskLinkMaterial::from_json(Json::parse(R"(["t","u"])"));
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->url, "u");
  EXPECT_FALSE(TaskLinkMaterial::from_json(Json::parse(R"(["t","u","v"])")));
  EXPECT_FALSE(TaskLinkMaterial::from_json(Json::parse(R"(["t"])")));
  EXPECT_FALSE(TaskLinkMaterial::from_json(Json::parse(R"({"title":"t"})")));
  EXPECT_FALSE(TaskLinkMaterial::from_json(Json::parse(R"(["t",1])")));
}
