// Compact JSON streamed in pieces comes out as to_pretty lays the same value
// out, wherever the pieces are cut.
#include "base/pretty_json_stream.hpp"

#include <gtest/gtest.h>

#include "base/json.hpp"

namespace vq {
namespace {

// Feeds the text in slices of piece bytes and joins what the sink receives. piece must be above
// zero or the loop would not advance; substr shortens the last slice. finish has to come before
// out is returned, as a large batch may still hold text back.
std::string streamed(std::string_view compact, std::size_t piece, std::size_t batch) {
  std::string out;
  PrettyJsonStream stream(
      [&](std::string_view s) -> Status {
        out.append(s);
        return {};
      },
      batch);
  for (std::size_t at = 0; at < compact.size(); at += piece) EXPECT_TRUE(stream.put(compact.substr(at, piece)).ok());
  EXPECT_TRUE(stream.finish().ok());
  return out;
}

TEST(PrettyJsonStream, LaysOutAsThePrettyWriterWhereverPiecesAreCut) {
  const char* values[] = {
      "5",
      "\"text\"",
      "null",
      "[]",
      "{}",
      R"({"a":[],"b":{},"c":[[],[{}]],"d":[1,-2.5,true,null]})",
      R"([{"k":"v"},{"k":"w","n":{"deep":[1,[2,[3]]]}}])",
      R"({"brackets":"{[:,]}","quote":"say \"hi\", ok","slash":"a\\","after":"\\\"","e":"\u0001"})",
      R"({"中文":"标题 😀","x":"é"})",
  };
  for (const char* v : values) {
    auto tree = parse_json(v);
    ASSERT_TRUE(tree.ok()) << v;
    std::string compact = to_compact(tree.value());
    // One-byte pieces cut inside escapes, numbers and multi-byte characters, while compact.size()
    // hands over everything at once. The two batch sizes cover a sink called early and one called
    // late.
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, compact.size()})
      for (std::size_t batch : {std::size_t{1}, std::size_t{1} << 20})
        EXPECT_EQ(streamed(compact, piece, batch), to_pretty(tree.value())) << v << " in pieces of " << piece;
  }
}

TEST(PrettyJsonStream, ASinksFailureEndsTheStream) {
  int calls = 0;
  PrettyJsonStream stream(
      [&](std::string_view) -> Status {
        ++calls;
        return err("disk full");
      },
      4);
  // The text is longer than the batch of 4, so the sink is already called during put, and its
  // error comes back from that same call.
  EXPECT_EQ(stream.put(R"({"a":"long enough"})").error(), "disk full");
  // The failure is final: later calls fail without reaching the sink again, which is why calls
  // stays at 1.
  EXPECT_FALSE(stream.put("[1]").ok());
  EXPECT_FALSE(stream.finish().ok());
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace vq
