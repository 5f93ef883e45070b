/*
 * Checks when the platform is told to switch compositing for its views. The program-wide switch
 * follows the theme setting: a "skin:" theme turns it on, another theme turns it off, and a call
 * is made only when that state changes. The skin store stands apart, as its window is created with
 * always_composited set.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "program/page_load.hpp"
#include "support/app_fixture.hpp"

namespace vq {
namespace {

// Taking the calls also empties the platform's record, so each use returns only the switches made
// since the one before.
std::vector<std::string> compositing_calls(test::AppFixture& fx) {
  auto calls = fx.platform().take_calls();
  std::erase_if(calls, [](const std::string& c) { return !c.starts_with("set_compositing"); });
  return calls;
}

TEST(ViewCompositing, OnlyASkinThemeAsksForCompositingAndEachSwitchAsksOnce) {
  test::AppFixture fx;
  EXPECT_FALSE(fx.platform().compositing());
  // Discards what start-up recorded, so the first step is compared with its own calls alone.
  compositing_calls(fx);

  struct Step {
    Json patch;
    std::vector<std::string> calls;
  };
  // The steps build on each other: each starts from the theme the one before left, so reordering
  // them changes the expected calls. A bare "skin" without the colon is no skin theme, hence no
  // call after "system".
  const std::vector<Step> steps{
      {{{"theme", "dark"}}, {}},
      {{{"theme", "skin:aurora"}}, {"set_compositing on"}},
      // Skin to skin, the same skin again, another key: nothing to switch.
      {{{"theme", "skin:sakura"}}, {}},
      {{{"theme", "skin:sakura"}}, {}},
      {{{"opacity", 0.8}}, {}},
      {{{"theme", "system"}}, {"set_compositing off"}},
      {{{"theme", "skin"}}, {}},
      {{{"theme", "skin:photo-lake"}, {"language", "en"}}, {"set_compositing on"}},
      {{{"theme", "light"}}, {"set_compositing off"}},
  };
  for (const auto& step : steps) {
    auto r = fx.call("update_settings", {{"patch", step.patch}});
    ASSERT_TRUE(r.ok) << r.error();
    EXPECT_EQ(compositing_calls(fx), step.calls) << step.patch.dump();
  }
  EXPECT_FALSE(fx.platform().compositing());
}

TEST(ViewCompositing, AStoredSkinTurnsCompositingOnAtStart) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"theme", "skin:aurora"}}}}).ok);
  fx.restart();
  EXPECT_TRUE(fx.platform().compositing());
}

TEST(ViewCompositing, OnlyTheSkinStoreIsCompositedWhateverTheTheme) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.call("open_skin_store").ok);
  ASSERT_TRUE(fx.call("inspiration_open_main").ok);
  ASSERT_TRUE(fx.call("widget_rows_shown").ok);  // makes the quick-capture window
  fx.platform().pump();
  // The windows must exist before their creation options are read below.
  ASSERT_TRUE(fx.platform().has_window("inspiration-main") && fx.platform().has_window("inspiration-quick"));
  EXPECT_TRUE(fx.platform().created_options("skin-store").always_composited);
  EXPECT_FALSE(fx.platform().created_options("inspiration-main").always_composited);
  EXPECT_FALSE(fx.platform().created_options("inspiration-quick").always_composited);
}

}  // namespace
}  // namespace vq
