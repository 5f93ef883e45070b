/*
 * Checks what parse_json refuses, how to_compact and to_pretty spell values, and the error texts
 * of the readers in json_read.hpp. The parser tests look at ok() before they compare error(), so a
 * wrongly accepted text fails at that point. The reader tests build their input with Json::parse,
 * so a failure there points at the reader and not at parse_json. Most tests are tables, with the
 * input streamed into the failure message.
 */
#include "base/json.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "base/json_read.hpp"

using namespace vq;

TEST(Json, RepeatedKeyRefusedAtAnyDepth) {
  struct Case {
    const char* text;
    const char* error;
  };
  // In the third case `k` has already been seen in the first array element, but only its
  // repetition inside the second object counts. The error names the bare key, without the path to
  // it.
  for (auto c :
       {Case{R"({"a":1,"a":2})", "duplicate field `a`"}, Case{R"({"x":{"b":1,"c":2,"b":3}})", "duplicate field `b`"},
        Case{R"([{"k":1},{"k":2,"k":3}])", "duplicate field `k`"}}) {
    auto r = parse_json(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error(), c.error);
  }
  // The same key in sibling objects is fine.
  EXPECT_TRUE(parse_json(R"([{"k":1},{"k":2}])").ok());
  // Three nested objects each hold their own `a`. Keys have to be tracked per open object: one set
  // for the whole text would refuse this.
  EXPECT_TRUE(parse_json(R"({"a":{"a":{"a":1}}})").ok());
}

TEST(Json, NestingPastTheLimitIsRefused) {
  // Arrays and objects count alike; a tree this deep would overflow the stack
  // when it is copied or written.
  auto arrays = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
  // For n = 2 this gives {"k":{"k":1}}. The innermost number adds no level, so n is the exact
  // depth.
  auto objects = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += R"({"k":)";
    return s + "1" + std::string(n, '}');
  };
  struct Case {
    std::string text;
    bool ok;
  };
  // The limit is inclusive: kMaxJsonDepth levels pass and one more fails, also when arrays and
  // objects are mixed. The unclosed text must report its depth and not a syntax error, so depth
  // has to be checked while descending, before the end of input is reached.
  const Case cases[] = {
      {arrays(kMaxJsonDepth), true},
      {objects(kMaxJsonDepth), true},
      {"[" + objects(kMaxJsonDepth - 1) + "]", true},
      {arrays(kMaxJsonDepth + 1), false},
      {objects(kMaxJsonDepth + 1), false},
      {"{\"a\":" + arrays(kMaxJsonDepth) + "}", false},
      {arrays(200000), false},
      {std::string(200000, '['), false},  // not even closed
  };
  for (const auto& c : cases) {
    auto r = parse_json(c.text);
    // The size stands in for the text in the message, as the longest text here has 400000
    // characters.
    EXPECT_EQ(r.ok(), c.ok) << c.text.size();
    if (!c.ok) {
      EXPECT_EQ(r.error(), "nesting deeper than 512 levels") << c.text.size();
    }
  }
}

TEST(Json, SyntaxErrorIsReportedWithoutLibraryPrefix) {
  auto r = parse_json("{oops");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().find("[json"), std::string::npos);
  EXPECT_NE(r.error().find("parse error"), std::string::npos);
}

TEST(Json, CompactNumberAndTextForms) {
  Json o = Json::object();
  // Doubles with a whole value keep their ".0", so 170.0 reads back as floating point while 5
  // stays an integer. The expected text also fixes member order as insertion order, not
  // alphabetical.
  o["neg"] = -1.0;
  o["frac"] = 0.6;
  o["whole"] = 170.0;
  o["int"] = 5;
  // JSON has no spelling for infinity or NaN; json_number turns both into null.
  o["inf"] = json_number(std::numeric_limits<double>::infinity());
  o["nan"] = json_number(std::nan(""));
  o["text"] = "便签 \"q\"\n";
  EXPECT_EQ(to_compact(o),
            R"({"neg":-1.0,"frac":0.6,"whole":170.0,"int":5,"inf":null,"nan":null,"text":"便签 \"q\"\n"})");
}

TEST(Json, PrettyUsesTwoSpaces) {
  Json o = Json::object();
  o["data_dir"] = "/x";
  EXPECT_EQ(to_pretty(o), "{\n  \"data_dir\": \"/x\"\n}");
}

TEST(JsonRead, TypeErrorsNameWhatWasGiven) {
  struct Case {
    const char* json;
    // The readers return different result types, so each lambda below reduces its reader to the
    // error text, or to an empty string on success. A plain function pointer suffices because the
    // lambdas capture nothing.
    std::string (*read)(const Json&);
    const char* error;
  };
  auto text = [](const Json& v) { return as_text(v).ok() ? std::string() : as_text(v).error(); };
  auto flag = [](const Json& v) { return as_flag(v).ok() ? std::string() : as_flag(v).error(); };
  auto integer = [](const Json& v) { return as_integer(v).ok() ? std::string() : as_integer(v).error(); };
  auto number = [](const Json& v) { return as_number(v).ok() ? std::string() : as_number(v).error(); };
  auto texts = [](const Json& v) { return as_texts(v).ok() ? std::string() : as_texts(v).error(); };
  // Numbers are shown as parsed, not as typed: 1e3 appears as `1000.0`. 9223372036854775808 is
  // 2^63, one past the i64 maximum, so it is an invalid value and not an invalid type, while -2^63
  // still fits. In a list the error describes the offending element.
  const Case cases[] = {
      {"5", text, "invalid type: integer `5`, expected a string"},
      {"null", text, "invalid type: null, expected a string"},
      {"true", text, "invalid type: boolean `true`, expected a string"},
      {"1", flag, "invalid type: integer `1`, expected a boolean"},
      {"\"x\"", flag, "invalid type: string \"x\", expected a boolean"},
      {"3.0", integer, "invalid type: floating point `3.0`, expected i64"},
      {"1e3", integer, "invalid type: floating point `1000.0`, expected i64"},
      {"9223372036854775808", integer, "invalid value: integer `9223372036854775808`, expected i64"},
      {"[1]", number, "invalid type: sequence, expected f64"},
      {"{}", texts, "invalid type: map, expected a sequence"},
      {"[\"a\",2]", texts, "invalid type: integer `2`, expected a string"},
      {"\"s\"", text, ""},
      {"-9223372036854775808", integer, ""},
      {"10.5", number, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(Json::parse(c.json)), c.error) << c.json;
}

TEST(JsonRead, RecordFields) {
  auto obj = Json::parse(R"({"a":"x","n":null,"extra":1})");
  EXPECT_EQ(required_field(obj, "missing", as_text).error(), "missing field `missing`");
  EXPECT_EQ(required_field(obj, "a", as_text).value(), "x");
  // An explicit null and an absent key both read as no value here, although as_text on its own
  // refuses null.
  EXPECT_FALSE(optional_field(obj, "n", as_text).value().has_value());
  EXPECT_FALSE(optional_field(obj, "absent", as_text).value().has_value());
  EXPECT_EQ(expect_record(Json::parse("[]"), "TaskPatch").error(), "invalid type: sequence, expected struct TaskPatch");
}
