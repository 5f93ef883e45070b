// The text writer's strings match the tree writer's byte for byte: escapes,
// control characters, multi-byte text and the replacement of invalid UTF-8.
#include "base/json_text_writer.hpp"

#include <gtest/gtest.h>

#include "base/json.hpp"

namespace vq {
namespace {

TEST(JsonTextWriter, StringsAsTheTreeWriterGivesThem) {
  const std::string cases[] = {
      "",
      "plain text",
      "quote \" backslash \\ slash /",
      "controls \b\f\n\r\t \x01\x1f \x7f end",
      std::string("nul \0 inside", 12),
      "中文 标题 ✓ 😀",
      "\"\\\n",  // nothing but escapes
      "a\xff"
      "b",  // a byte that starts nothing
      "\x80 lone continuation",
      "cut \xe4\xb8",                // a sequence cut short
      "cut \xf0\x9f\x98 then text",  // cut short inside
      "\xe4\xb8\xe4\xb8\xad",        // cut short, then whole
      "overlong \xc0\xaf \xe0\x80\xaf",
      "surrogate \xed\xa0\x80 above \xf4\x90\x80\x80",
      "\xe4\xb8\xad\xff\xe6\x96\x87",  // valid, invalid, valid
  };
  for (const auto& s : cases) {
    std::string text;
    JsonTextWriter(text).value(std::string_view(s));
    EXPECT_EQ(text, to_compact(Json(s))) << s;
  }
}

}  // namespace
}  // namespace vq
