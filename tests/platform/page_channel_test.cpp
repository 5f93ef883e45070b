/*
 * Covers the messages between a page and the host. A page's call is parsed into id, command,
 * arguments and token, then its sender is checked by origin and by the token given to that view.
 * The host answers with reply messages matched by id, and sends events under names limited to a
 * small set of characters. Tokens reach the page through the identity script.
 */
#include "platform/page_channel.hpp"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::platform;

TEST(PageCall, ReadsWellFormedCalls) {
  auto c = parse_page_call(R"({"id":7,"cmd":"get_settings","args":{"a":1},"token":"t"})");
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->id, 7);
  EXPECT_EQ(c->command, "get_settings");
  EXPECT_EQ(to_compact(c->args), R"({"a":1})");
  EXPECT_EQ(c->token, "t");

  auto no_args = parse_page_call(R"({"id":1,"cmd":"x","args":null})");
  ASSERT_TRUE(no_args);
  // Null arguments become an empty object, so a command can look up its fields as usual.
  EXPECT_EQ(to_compact(no_args->args), "{}");
  // A missing token is no parse error; it reads as empty, which check_sender then refuses.
  EXPECT_EQ(no_args->token, "");
}

TEST(PageCall, ArgumentsThatAreNotAnObjectStillReachTheDispatcher) {
  // Refusing the call here would leave the page's promise without an answer.
  auto c = parse_page_call(R"({"id":2,"cmd":"delete_task","args":[1]})");
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(to_compact(c->args), "[1]");
}

TEST(PageCall, RefusesMalformedCalls) {
  // The id must be a whole number, as the reply repeats it to find the waiting call. A repeated
  // key is refused instead of letting one of the two values win.
  for (const char* text : {
           "not json",
           "[1,2]",
           R"({"cmd":"x"})",
           R"({"id":1.5,"cmd":"x"})",
           R"({"id":"1","cmd":"x"})",
           R"({"id":1})",
           R"({"id":1,"cmd":""})",
           R"({"id":1,"cmd":"x","cmd":"y"})",
       }) {
    EXPECT_FALSE(parse_page_call(text)) << text;
  }
  // Arguments nested past the readers' limit never reach a copy of the tree.
  const int n = 100000;
  auto deep =
      parse_page_call(R"({"id":1,"cmd":"update_settings","args":)" + std::string(n, '[') + std::string(n, ']') + "}");
  EXPECT_EQ(deep.error(), "nesting deeper than 512 levels");
}

TEST(SenderCheck, AcceptsOnlyOurOriginWithTheViewsToken) {
  const std::string token = new_view_token();
  struct Case {
    std::string uri;
    std::string view_token;
    std::string call_token;
    SenderCheck expected;
  };
  const Case cases[] = {
      {"velquist://app/index.html", token, token, SenderCheck::Accepted},
      {"velquist://app/index.html#/note?w=note-2", token, token, SenderCheck::Accepted},
      {"velquist://app.evil/index.html", token, token, SenderCheck::ForeignOrigin},
      {"velquist://application/index.html", token, token, SenderCheck::ForeignOrigin},
      {"velquist-asset://localhost/%2Ftmp%2Fa.html", token, token, SenderCheck::ForeignOrigin},
      {"https://example.com/", token, token, SenderCheck::ForeignOrigin},
      {"", token, token, SenderCheck::ForeignOrigin},
      {"velquist://app/index.html", token, "", SenderCheck::BadToken},
      {"velquist://app/index.html", token, token.substr(0, 63), SenderCheck::BadToken},
      {"velquist://app/index.html", token, token + "0", SenderCheck::BadToken},
      {"velquist://app/index.html", token, new_view_token(), SenderCheck::BadToken},
      {"velquist://app/index.html", "", "", SenderCheck::BadToken},
  };
  // The host must match in full: "app.evil" and "application" only begin like "app". The part
  // after "#" does not matter. Two empty tokens are equal and still refused, so a view without a
  // token can make no calls.
  for (const auto& c : cases)
    EXPECT_EQ(check_sender(c.uri, c.view_token, c.call_token), c.expected) << c.uri << " / " << c.call_token;
}

TEST(SenderCheck, TokensAreLongRandomHex) {
  std::string a = new_view_token();
  std::string b = new_view_token();
  // 64 hex digits spell 32 bytes.
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

TEST(PageChannel, MessagesTheHostSends) {
  EXPECT_EQ(reply_message(3, true, Json{{"dock", "left"}}),
            R"({"kind":"reply","id":3,"ok":true,"value":{"dock":"left"}})");
  // A failure carries its text in the same "value" field; only "ok" tells the two apart.
  EXPECT_EQ(reply_message(4, false, Json("任务标题不能为空")),
            R"({"kind":"reply","id":4,"ok":false,"value":"任务标题不能为空"})");
  EXPECT_EQ(event_message("tasks:updated", Json(nullptr)),
            R"({"kind":"event","event":"tasks:updated","payload":null})");
  // Text already written goes in as it is, exactly where the tree would.
  EXPECT_EQ(event_message("tasks:updated", JsonText{R"({"tasks":[],"exceptions":[]})"}),
            R"({"kind":"event","event":"tasks:updated","payload":{"tasks":[],"exceptions":[]}})");
  // JsonText is pasted in without being parsed, so the caller must pass valid JSON.
  EXPECT_EQ(reply_message(5, true, JsonText{"[1,2]"}), R"({"kind":"reply","id":5,"ok":true,"value":[1,2]})");
  // Fields beside the value (a list's version) follow it in the message, never inside.
  EXPECT_EQ(event_message("tasks:updated", JsonText{"{}", R"(,"version":8,"base":7)"}),
            R"({"kind":"event","event":"tasks:updated","payload":{},"version":8,"base":7})");
  // A reply can carry an event's name and version as well, placed after the value in the same way.
  EXPECT_EQ(reply_message(6, true, JsonText{"{}", R"(,"event":"tasks:updated","version":8)"}),
            R"({"kind":"reply","id":6,"ok":true,"value":{},"event":"tasks:updated","version":8})");
  // The identity is data: a label that looks like script stays a string.
  EXPECT_EQ(identity_script("a\");alert(1);//", "ab"),
            R"(window.__VELQUIST__ = Object.freeze({"label":"a\");alert(1);//","token":"ab"});)");
  // The route goes behind "#", so every window loads the same page address and keeps the origin
  // that check_sender accepts.
  EXPECT_EQ(app_page_uri("index.html", "#/note?w=note-1"), "velquist://app/index.html#/note?w=note-1");
}

TEST(PageChannel, EventNamesPagesMaySend) {
  for (const char* ok : {"inspiration:external:added", "tasks:updated", "a-b/c_d"})
    EXPECT_TRUE(is_valid_event_name(ok));
  // The whole name has to fit: a trailing line break or a letter outside ASCII is enough to refuse
  // it.
  for (const char* bad : {"", "a b", "x\"y", "é", "a\n"}) EXPECT_FALSE(is_valid_event_name(bad)) << bad;
}
