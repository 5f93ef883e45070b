/*
 * Pins down the text form of boards: how numbers are printed, which input the readers take or
 * refuse, and how the store document is laid out. Text becomes JSON, then typed records, and the
 * writers turn records back into text; the last test sends a store through the whole circle.
 * Expected strings are exact, so a change in wording, member order or number form shows up here.
 */
#include "inspiration/board_records.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vq;

namespace {

// The text must be valid JSON, since value() is taken without a check; refusals by
// Block::from_json are what comes back as an error.
Result<Block> block_of(const std::string& text) { return Block::from_json(parse_json(text).value()); }

TEST(BoardRecords, NumbersAreWrittenShortestWithAWholeDecimal) {
  // The cases bracket the switch to exponent form: 1e15 is written out but 1e16 is not, and 1e-5
  // stays plain while 1e-7 does not.
  struct Case {
    double value;
    const char* text;
  } cases[] = {{24, "24.0"},   {1e7, "10000000.0"}, {1e-7, "1e-7"},
               {0.1, "0.1"},   {-2.5, "-2.5"},      {1e15, "1000000000000000.0"},
               {1e16, "1e16"}, {1e-5, "0.00001"},   {1.5e300, "1.5e300"},
               {0.0, "0.0"},   {123.456, "123.456"}};
  for (const auto& c : cases) EXPECT_EQ(shortest_float_text(c.value), c.text) << c.value;
  // JSON has no number for NaN, so null is written.
  EXPECT_EQ(shortest_float_text(std::numeric_limits<double>::quiet_NaN()), "null");
}

TEST(BoardRecords, DefaultsAreReadAndWrittenBack) {
  // No viewport is given, the members come in another order and one is unknown: the viewport gets
  // its defaults, the output order is fixed and extra is dropped.
  auto board = read_inspiration(parse_json(R"({"title":"t","iid":"i","created_at":"c","updated_at":"u","extra":1,
    "blocks":[{"id":"b","kind":"text","x":12,"y":0,"w":24,"h":1e-7}]})")
                                    .value());
  ASSERT_TRUE(board.ok()) << board.error();
  EXPECT_EQ(board->viewport.zoom, 1.0);
  EXPECT_EQ(
      inspiration_text(*board),
      R"({"iid":"i","title":"t","created_at":"c","updated_at":"u","viewport":{"x":0.0,"y":0.0,"zoom":1.0},)"
      R"("blocks":[{"id":"b","kind":"text","x":12.0,"y":0.0,"w":24.0,"h":1e-7,"text":"","url":null,"path":null}]})");

  // In array form members go by position, and those after the fourth may be left out.
  auto four = read_inspiration(parse_json(R"(["i","t","c","u"])").value());
  ASSERT_TRUE(four.ok()) << four.error();
  EXPECT_TRUE(four->blocks.empty());
}

TEST(BoardRecords, ReaderRefusals) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"id":"b","kind":"text","x":1,"y":1,"w":1,"h":1,"text":null})", "invalid type: null, expected a string"},
      {R"({"id":"b","kind":"Image","x":1,"y":1,"w":1,"h":1})",
       "unknown variant `Image`, expected one of `text`, `image`, `link`, `file`"},
      {R"({"id":"b","kind":"text","x":"1","y":1,"w":1,"h":1})", "invalid type: string \"1\", expected f64"},
      {R"({"id":"b","kind":"text","x":1,"y":1,"w":1})", "missing field `h`"},
      {R"(["b","text",1,1,1])", "invalid length 5, expected struct Block with 9 elements"},
      {R"(["b","text",1,1,1,1,"t",null,null,1])", "invalid length 10, expected fewer elements in array"},
      {R"("b")", "invalid type: string \"b\", expected struct Block"},
  };
  // A text left out reads as empty in the test above, yet a null text is refused. For an array,
  // five elements are too few and ten are one too many.
  for (const auto& c : cases) {
    auto r = block_of(c.json);
    ASSERT_FALSE(r.ok()) << c.json;
    EXPECT_EQ(r.error(), c.error) << c.json;
  }
  EXPECT_FALSE(parse_json(R"({"x":1,"x":2})").ok());  // a repeated member, in every record
  // A kind may also be an object whose one member names the variant and holds null.
  auto unit = block_of(R"({"id":"b","kind":{"image":null},"x":1,"y":1,"w":1,"h":1,"url":null})");
  ASSERT_TRUE(unit.ok()) << unit.error();
  EXPECT_EQ(unit->kind, BlockKind::Image);
}

TEST(BoardRecords, PatchReadsNullAsNotGiven) {
  // A patch cannot change id or kind, so even a wrong type or an unknown kind there is ignored,
  // not refused.
  auto empty = BlockPatch::from_json(parse_json(R"({"x":null,"id":5,"kind":"zzz"})").value());
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->empty());
  // The patch counts as non-empty because text was given, though the text itself is empty.
  auto text = BlockPatch::from_json(parse_json(R"({"text":""})").value());
  ASSERT_TRUE(text.ok());
  EXPECT_FALSE(text->empty());
  for (const char* bad : {"null", "\"x\"", "3"})
    EXPECT_FALSE(BlockPatch::from_json(parse_json(bad).value()).ok()) << bad;
}

TEST(BoardRecords, StoreDocumentForms) {
  // The document may also be a pair of version and boards, with blanks around it; it is written
  // back as an object.
  auto pair = parse_inspiration_store("  [3, []]\n");
  ASSERT_TRUE(pair.ok()) << pair.error();
  EXPECT_EQ(pair->version, 3);
  EXPECT_EQ(inspiration_store_text(*pair), "{\n  \"version\": 3,\n  \"inspirations\": []\n}");
  // Version 1.0 is refused because an integer is needed, and an empty text is an error, not an
  // empty store.
  for (const char* bad :
       {"[]", R"([{"iid":"i","title":"t","created_at":"c","updated_at":"u"}])", "",
        R"({"version":1.0,"inspirations":[]})", R"({"version":1})", R"({"version":1,"inspirations":[]} x)"})
    EXPECT_FALSE(parse_inspiration_store(bad).ok()) << bad;

  InspirationStore store;
  store.version = 2;
  Inspiration board{"i", "t", "c", "u", {1.5, -2, 0.01}, {}};
  board.blocks.push_back(Block{"b", BlockKind::Link, 1, 2, 30, 40, "x", "https://a", std::nullopt});
  // The same board twice: equal iids survive the round trip unmerged.
  store.inspirations = {board, board};
  auto again = parse_inspiration_store(inspiration_store_text(store));
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(inspiration_store_text(*again), inspiration_store_text(store));
  EXPECT_EQ(inspiration_list_text(again->inspirations), inspiration_list_text(store.inspirations));
}

}  // namespace
