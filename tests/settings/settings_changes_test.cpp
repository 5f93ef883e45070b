// Side effects of update_settings reach their owners by subscription; a
// validator may refuse the keys it guards before anything is written.
#include "settings/settings_changes.hpp"

#include <gtest/gtest.h>

#include "support/app_fixture.hpp"

namespace vq {
namespace {

struct Heard {
  AppSettings before;
  AppSettings after;
  std::vector<std::string> named;
  std::string stored_opacity;  // the table as the subscriber saw it
};

class SettingsSubscription : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_changes(fx.app()).subscribe([this](App&, const SettingsChange& c) {
      Heard h{c.before, c.after, {}, fx.scalar("SELECT value FROM settings WHERE key = 'opacity'")};
      for (const char* key : {"opacity", "dock", "hotkey_toggle", "hotkey_new"})
        if (c.names(key)) h.named.push_back(key);
      heard.push_back(std::move(h));
    });
  }

  // The shortcut owner's kind of check: a combination already taken is refused.
  void guard_shortcuts(std::string taken) {
    settings_changes(fx.app()).add_validator(
        {{"hotkey_toggle", "hotkey_new", "hotkey_quick", "hotkey_fragments", "hotkey_search"},
         [this, taken](App&, const SettingsChange& c) -> Status {
           asked.push_back(c.after.hotkey_toggle);
           if (c.after.hotkey_toggle == taken) return err("hotkey_error/occupied/" + taken + "/");
           return {};
         }});
  }

  std::vector<Json> changed_events() {
    std::vector<Json> out;
    for (const auto& e : fx.take_events())
      if (e.event == "settings:changed") out.push_back(e.payload);
    return out;
  }

  test::AppFixture fx;
  std::vector<Heard> heard;
  std::vector<std::string> asked;
};

TEST_F(SettingsSubscription, SubscribersHearOldAndNewRecordsAfterTheWrite) {
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"opacity", 0.5}}}}).ok);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].before.opacity, 0.6);
  EXPECT_EQ(heard[0].after.opacity, 0.5);
  EXPECT_EQ(heard[0].named, std::vector<std::string>{"opacity"});
  EXPECT_EQ(heard[0].stored_opacity, "0.5") << "the write has committed before anyone hears of it";

  // A key written with the value it already holds still counts as named.
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"dock", "right"}}}}).ok);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].named, std::vector<std::string>{"dock"});

  // Nothing is written for a patch that is no object, and nobody hears of it.
  for (const Json& patch : {Json(3), Json(nullptr)}) ASSERT_TRUE(fx.call("update_settings", {{"patch", patch}}).ok);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SettingsSubscription, AValidatorSeesTheRecordAsItWouldBeStored) {
  guard_shortcuts("alt+k");
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"opacity", 0.3}}}}).ok);
  EXPECT_TRUE(asked.empty()) << "a patch without its keys is not checked";

  // Stored as sent, loaded normalised: the check sees the loaded form.
  auto r = fx.call("update_settings", {{"patch", {{"hotkey_toggle", " Alt + J "}}}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(asked, std::vector<std::string>{"alt+j"});
  EXPECT_EQ(r.value.at("hotkey_toggle"), "alt+j");
  EXPECT_EQ(heard.back().after.hotkey_toggle, "alt+j");
}

TEST_F(SettingsSubscription, ARefusalKeepsItsKeysAndAnswersItsError) {
  guard_shortcuts("alt+k");
  fx.take_events();
  size_t heard_before = heard.size();
  auto r =
      fx.call("update_settings", {{"patch", {{"hotkey_toggle", "alt+k"}, {"hotkey_new", "alt+n"}, {"opacity", 0.3}}}});
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.error(), "hotkey_error/occupied/alt+k/");

  // The guarded keys keep their stored values; the rest of the patch is kept.
  Json now = fx.call("get_settings").value;
  EXPECT_EQ(now.at("hotkey_toggle"), "alt+q");
  EXPECT_EQ(now.at("hotkey_new"), "alt+t");
  EXPECT_EQ(now.at("opacity"), 0.3);
  EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM settings WHERE key LIKE 'hotkey_%'"), "0") << "nothing to undo";
  // The pages hear the record as it stands; no side effect runs.
  EXPECT_EQ(changed_events(), std::vector<Json>{now});
  EXPECT_EQ(heard.size(), heard_before);
}

}  // namespace
}  // namespace vq
