/*
 * Turns drag offers into event payloads and compares them as compact JSON text. An offer goes
 * through read_drop_payload, and drop_event_payload joins the result with the step, the point and
 * the shift state. The first test fixes which part of an offer wins, the second that Over and
 * Leave carry no data even when files were read.
 */
#include "inspiration/idea_drop_target.hpp"

#include <gtest/gtest.h>

namespace vq {
namespace {

using platform::DragOffer;

Json payload_of(const DragOffer& offer) {
  // Each case is dropped at the same point with shift held, so the expected texts differ by the
  // offer alone.
  platform::DragReport drop{platform::DragStep::Drop, {3, 4}, true, offer};
  return drop_event_payload(drop, read_drop_payload(offer));
}

TEST(IdeaDropPayload, FilesThenLinksThenAddressText) {
  struct Case {
    const char* name;
    DragOffer offer;
    const char* expected;  // the "drop" event's payload
  } cases[] = {
      {"files win over everything",
       {{"/a b/1.png", "/c"}, "https://x.org\nX", "https://y.org"},
       R"({"type":"drop","x":3,"y":4,"shift":true,"paths":["/a b/1.png","/c"]})"},
      {"link with title",
       {{}, "https://x.org/p\n  The &amp; title ", std::nullopt},
       R"({"type":"drop","x":3,"y":4,"shift":true,"url":"https://x.org/p","title":"The & title"})"},
      {"CR LF leaves no title",
       {{}, "https://x.org/p\r\nTitle", std::nullopt},
       R"({"type":"drop","x":3,"y":4,"shift":true,"url":"https://x.org/p","title":null})"},
      {"bad link data falls through to text",
       {{}, "javascript:x\nT", "https://y.org more words"},
       R"({"type":"drop","x":3,"y":4,"shift":true,"url":"https://y.org","title":null})"},
      {"text whose first word is no address",
       {{}, std::nullopt, "see https://y.org"},
       R"({"type":"drop","x":3,"y":4,"shift":true})"},
      {"nothing", {}, R"({"type":"drop","x":3,"y":4,"shift":true})"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_compact(payload_of(c.offer)), c.expected) << c.name;
  // The variant itself is checked too: with "see" as the first word, the address after it is not
  // searched for.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(read_drop_payload({{}, std::nullopt, "see https://y.org"})));
}

TEST(IdeaDropPayload, OverAndLeaveCarryNoData) {
  DragOffer files{{"/a"}, std::nullopt, std::nullopt};
  EXPECT_EQ(to_compact(drop_event_payload({platform::DragStep::Over, {-2, 9}, true, {}}, read_drop_payload(files))),
            R"({"type":"over","x":-2,"y":9,"shift":true})");
  // Leave reports 0, 0 and no shift although 5, 5 and true went in, while Over passes its point
  // on, negative numbers included.
  EXPECT_EQ(to_compact(drop_event_payload({platform::DragStep::Leave, {5, 5}, true, {}}, read_drop_payload(files))),
            R"({"type":"leave","x":0,"y":0,"shift":false})");
}

}  // namespace
}  // namespace vq
