/*
 * Follows the skin store window from build to close, together with the hold flag in the shell
 * state that goes with it. Opening the store sets the flag; the store gaining focus, a timer of
 * kSkinStoreHoldRelease or a failed build clears it again. The tests move time with advance_time
 * and run main-loop jobs with pump, so the order of those calls decides what a check sees.
 */
#include "shell/skin_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/secondary_windows.hpp"
#include "shell/shell_state.hpp"
#include "support/app_fixture.hpp"

namespace vq {
namespace {

using platform::WindowEvent;
using platform::WindowEventKind;

bool held(test::AppFixture& fx) { return shell_state(fx.app()).hold.load(); }

bool called(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(SkinStore, OpeningBuildsTheStoreHiddenWithItsRowAndHoldsTheWidgetUntilTheStoreIsFocused) {
  test::AppFixture fx;
  // The language is pinned first because the title below is compared with the Chinese text.
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"language", "zh"}}}}).ok);
  auto r = fx.call("open_skin_store");
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value, Json(nullptr));

  auto options = fx.platform().created_options("skin-store");
  EXPECT_EQ(options.route, "#/skin-store");
  EXPECT_EQ(options.title, "皮肤商店");
  EXPECT_EQ(options.size, (platform::Size{560, 600}));
  EXPECT_EQ(options.min_size, (platform::Size{480, 460}));
  EXPECT_FALSE(options.max_size.has_value());
  EXPECT_TRUE(options.decorated && options.resizable && options.maximizable && options.minimizable);
  EXPECT_TRUE(options.centred && options.focus);
  // One check over an "or": it fails as soon as a single one of these options is set. The window
  // is built with visible off although focus is on.
  EXPECT_FALSE(options.skip_taskbar || options.transparent || options.always_on_top || options.visible);
  EXPECT_FALSE(options.position.has_value());

  EXPECT_TRUE(held(fx));
  // An event other than a focus gain must leave the hold in place, so a Moved event goes first.
  fx.platform().raise_window_event("skin-store", WindowEvent{WindowEventKind::Moved, {}, {}});
  EXPECT_TRUE(held(fx));
  fx.platform().raise_window_event("skin-store", WindowEvent{WindowEventKind::FocusGained, {}, {}});
  EXPECT_FALSE(held(fx));
}

TEST(SkinStore, AStoreThatIsNeverFocusedReleasesTheHoldFiveSecondsAfterItWasBuilt) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.call("open_skin_store").ok);
  // One millisecond short of the limit the hold still stands, and the next millisecond ends it,
  // which pins the release to the exact time.
  fx.platform().advance_time(kSkinStoreHoldRelease - std::chrono::milliseconds(1));
  EXPECT_TRUE(held(fx));
  fx.platform().advance_time(std::chrono::milliseconds(1));
  EXPECT_FALSE(held(fx));
}

TEST(SkinStore, OpeningAnOpenStoreShowsAndFocusesItAndLeavesTheHoldAlone) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.call("open_skin_store").ok);
  // The first hold has to run out here. Otherwise the last check of the hold could not tell a flag
  // left alone from one set again by the second open.
  fx.platform().advance_time(kSkinStoreHoldRelease);
  ASSERT_FALSE(held(fx));
  // Forgets the calls of the first build; its create_window entry would otherwise make the check
  // against a second build fail.
  fx.platform().take_calls();

  ASSERT_TRUE(fx.call("open_skin_store").ok);
  auto calls = fx.platform().take_calls();
  EXPECT_TRUE(called(calls, "show_window skin-store"));
  EXPECT_TRUE(called(calls, "focus_window skin-store"));
  EXPECT_FALSE(called(calls, "create_window skin-store"));
  EXPECT_FALSE(held(fx));

  // Closed by the user, the store is really gone: the next open builds it again.
  ASSERT_TRUE(fx.platform().close_window("skin-store"));
  EXPECT_FALSE(fx.platform().has_window("skin-store"));
  ASSERT_TRUE(fx.call("open_skin_store").ok);
  EXPECT_TRUE(fx.platform().has_window("skin-store"));
  // A rebuilt store is a new build, so it takes the hold again, unlike the open that only showed
  // the existing window.
  EXPECT_TRUE(held(fx));
}

TEST(SkinStore, AFailedBuildAnswersItsTextAndReleasesTheHoldAtOnce) {
  test::AppFixture fx;
  fx.platform().pump();  // start-up's own window builds go first
  // Counted before the failing open, so that a release timer left running by it would show up as a
  // difference in the last check.
  const auto timers_before = fx.platform().running_timers();
  fx.platform().fail_next_window("no display");
  auto r = fx.call("open_skin_store");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error(), "no display");
  EXPECT_FALSE(held(fx));
  EXPECT_FALSE(fx.platform().has_window("skin-store"));
  EXPECT_EQ(fx.platform().running_timers(), timers_before);
}

TEST(SkinStore, TheTitleFollowsTheInterfaceLanguageAtBuildAndWhileOpen) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"language", "en"}}}}).ok);
  ASSERT_TRUE(fx.call("open_skin_store").ok);
  EXPECT_EQ(fx.platform().window_state("skin-store")->title, "Skin Store");
  // The retitle is a main-loop job, as every title change is.
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"language", "zh"}}}}).ok);
  fx.platform().pump();
  EXPECT_EQ(fx.platform().window_state("skin-store")->title, "皮肤商店");
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"language", "de"}}}}).ok);
  fx.platform().pump();
  EXPECT_EQ(fx.platform().window_state("skin-store")->title, "Design-Laden");
}

}  // namespace
}  // namespace vq
