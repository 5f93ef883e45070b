#include "platform/parcels.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/json.hpp"
#include "platform/page_channel.hpp"

using namespace vq;
using namespace vq::platform;

namespace {

ParcelStore::Text text(std::string s) { return std::make_shared<const std::string>(std::move(s)); }

// The path part of a notice's address, and the notice read.
struct Notice {
  Json fields;
  std::string path;
};

Notice read_notice(const std::optional<std::string>& notice) {
  EXPECT_TRUE(notice);
  if (!notice) return {};
  auto json = parse_json(*notice);
  EXPECT_TRUE(json) << *notice;
  if (!json) return {};
  std::string url = json->at("url").get<std::string>();
  EXPECT_TRUE(url.starts_with(std::string(kAppOrigin) + std::string(kParcelPath))) << url;
  return {*json, url.substr(kAppOrigin.size())};
}

// Two views, as the store sees them: addresses it never reads.
int view_a, view_b;
const void* const a = &view_a;
const void* const b = &view_b;

}  // namespace

TEST(ParcelStore, NoticesCarryWhatSettlesTheMessageWithoutItsText) {
  ParcelStore store;
  auto reply = read_notice(store.put(a, text(reply_message(42, false, Json("失败")))));
  EXPECT_EQ(reply.fields.at("kind"), "parcel");
  EXPECT_EQ(reply.fields.at("of"), "reply");
  EXPECT_EQ(reply.fields.at("id"), 42);
  EXPECT_EQ(reply.fields.at("deflated"), true);
  auto event = read_notice(store.put(a, text(event_message("tasks:updated", Json::object()))));
  EXPECT_EQ(event.fields.at("of"), "event");
  EXPECT_EQ(event.fields.at("event"), "tasks:updated");
  EXPECT_NE(reply.path, event.path);
  // Anything else is not kept: it goes as it is.
  for (const char* other : {R"({"kind":"other"})", R"({"kind":"reply","id":x,)", R"({"kind":"event","event":"a\"b")"})
    EXPECT_FALSE(store.put(a, text(other))) << other;
  EXPECT_EQ(store.waiting(a), 2u);
}

TEST(ParcelStore, EachParcelIsFetchedOnceByItsOwnWindowAndNoneIsDropped) {
  ParcelStore store;
  std::vector<std::string> paths;
  // Far more than a burst of changes sends with every window open.
  for (int i = 0; i < 200; ++i)
    paths.push_back(read_notice(store.put(a, text(event_message("tasks:updated", Json(i))))).path);
  auto to_b = read_notice(store.put(b, text(reply_message(1, true, Json("b"))))).path;
  EXPECT_EQ(store.waiting(a), 200u);

  // Another window's fetch gets nothing and leaves the parcel for its page.
  EXPECT_EQ(store.take(b, paths[0]), nullptr);
  EXPECT_EQ(store.take(a, to_b), nullptr);
  for (int i = 199; i >= 0; --i) {
    auto got = store.take(a, paths[i]);
    ASSERT_NE(got, nullptr) << i;
    EXPECT_EQ(*got, event_message("tasks:updated", Json(i)));
    EXPECT_EQ(store.take(a, paths[i]), nullptr) << "fetched twice: " << i;
  }
  EXPECT_EQ(*store.take(b, to_b), reply_message(1, true, Json("b")));
  EXPECT_EQ(store.waiting(a) + store.waiting(b), 0u);

  // Guesses and other paths.
  store.put(a, text(reply_message(2, true, Json(2))));
  for (std::string guess :
       {std::string(kParcelPath), std::string(kParcelPath) + std::string(64, '0'), std::string("/index.html")})
    EXPECT_EQ(store.take(a, guess), nullptr) << guess;
  EXPECT_EQ(store.waiting(a), 1u);
}

TEST(ParcelStore, AWindowsParcelsGoWithItsPageAndTheirTextIsFreed) {
  ParcelStore store;
  auto message = text(event_message("tasks:updated", Json("a large list")));
  std::weak_ptr<const std::string> kept = message;
  // The same text sent to two windows is kept once, for both.
  auto for_a = read_notice(store.put(a, message)).path;
  auto for_b = read_notice(store.put(b, message)).path;
  message.reset();

  store.drop(a);  // its page reloaded or its window closed
  EXPECT_EQ(store.take(a, for_a), nullptr);
  EXPECT_FALSE(kept.expired()) << "still waiting for the other window";
  EXPECT_NE(store.take(b, for_b), nullptr);
  EXPECT_TRUE(kept.expired());

  store.put(b, text(reply_message(3, true, Json(3))));
  store.drop(b);
  EXPECT_EQ(store.waiting(b), 0u);
}
