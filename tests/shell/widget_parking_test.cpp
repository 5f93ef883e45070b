#include "shell/widget_parking.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <type_traits>
#include <typeinfo>

using namespace vq;
using namespace vq::widget;
using std::chrono::milliseconds;

namespace vq::widget::act {

// Found by argument-dependent lookup on the variant's alternatives.
void PrintTo(const WidgetAction& action, std::ostream* os) {
  std::visit(
      [os](const auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::PlaceWindow>)
          *os << "Place{" << a.outer.x << "," << a.outer.y << "," << a.outer.width << "," << a.outer.height << "}";
        else if constexpr (std::is_same_v<T, act::SetSizeLimits>)
          *os << "Limits{" << (a.limits.min ? std::to_string(a.limits.min->width) : "-") << "}";
        else if constexpr (std::is_same_v<T, act::EmitDock>)
          *os << "Dock{" << a.hidden << "}";
        else if constexpr (std::is_same_v<T, act::StartSlide>)
          *os << "Slide{" << a.generation << "}";
        else if constexpr (std::is_same_v<T, act::StartLeaveCheck>)
          *os << "LeaveCheck{" << a.generation << "}";
        else if constexpr (std::is_same_v<T, act::SetHold>)
          *os << "Hold{" << a.on << "}";
        else if constexpr (std::is_same_v<T, act::SaveSettings>)
          *os << "Save" << a.patch.dump();
        else
          *os << typeid(T).name();
      },
      action);
}

}  // namespace vq::widget::act

namespace {

constexpr PxRect kShown{1590, 210, 320, 620};  // default focus place, right side
constexpr PxRect kTab{1906, 210, 14, 110};     // parked at the right edge
constexpr PxRect kOut{1600, 210, 320, 620};    // slid out of the right tab
const SizeLimits kFocusLimits{PxSize{320, 420}, PxSize{320, 4000}};

template <class T>
std::vector<T> all_of(const Actions& actions) {
  std::vector<T> out;
  for (const auto& a : actions)
    if (const T* v = std::get_if<T>(&a)) out.push_back(*v);
  return out;
}

class WidgetParkingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.now = t0;
    f.settings.parked_edge = "right";
    f.window.visible = true;
    f.window.outer = kShown;
  }

  // Runs a started slide to its end, the window ending at `final_outer`.
  Actions run_slide(std::uint64_t generation, std::optional<PxRect> final_outer) {
    Actions all;
    for (int guard = 0; guard < 64; ++guard) {
      SlideTick tick = p.slide_frame(generation, f.now, final_outer);
      all.insert(all.end(), tick.actions.begin(), tick.actions.end());
      if (!tick.next_at) break;
      f.now = std::max(f.now, *tick.next_at);
    }
    return all;
  }

  // Parks straight into the tab, as for a window that is not shown.
  void park_directly() {
    f.window.visible = false;
    (void)p.layout(f);
    ASSERT_TRUE(p.docked());
    f.window.visible = true;
    f.window.outer = kTab;
  }

  const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);
  WidgetFacts f;
  WidgetParking p;
};

}  // namespace

TEST_F(WidgetParkingTest, ParkSlidesInThirteenFramesThenDocks) {
  EXPECT_EQ(p.layout(f), (Actions{act::SetSizeLimits{}, act::StartSlide{1}}));
  EXPECT_TRUE(p.animating());
  EXPECT_FALSE(p.docked());  // get_dock_state says false until the slide ends
  EXPECT_TRUE(p.hover_suppressed());
  EXPECT_TRUE(p.own_moves().is_own(t0 + milliseconds(500), 1590, 210));

  SlideTick first = p.slide_frame(1, t0, std::nullopt);
  EXPECT_EQ(first.actions, (Actions{act::PlaceWindow{{1657, 210, 255, 511}}}));
  EXPECT_EQ(first.next_at, t0 + milliseconds(16));
  SlideTick early = p.slide_frame(1, t0 + milliseconds(10), std::nullopt);
  EXPECT_TRUE(early.actions.empty());
  EXPECT_EQ(early.next_at, t0 + milliseconds(16));

  f.now = t0 + milliseconds(16);
  const Actions rest = run_slide(1, kTab);
  const auto places = all_of<act::PlaceWindow>(rest);
  ASSERT_EQ(places.size(), 12u);
  EXPECT_EQ(places.back().outer, kTab);
  EXPECT_EQ(f.now, t0 + milliseconds(192));
  EXPECT_EQ(all_of<act::EmitDock>(rest), (std::vector<act::EmitDock>{{true}}));
  EXPECT_EQ(all_of<act::StartHoverWatch>(rest).size(), 1u);
  EXPECT_TRUE(p.docked());
  EXPECT_FALSE(p.animating());
}

TEST_F(WidgetParkingTest, ParkWithoutSlide) {
  struct Case {
    const char* name;
    bool visible;
    std::optional<PxRect> outer;
    Actions expected;
  };
  const Case cases[] = {
      {"hidden window moves straight in",
       false,
       kShown,
       {act::SetSizeLimits{}, act::PlaceWindow{kTab}, act::EmitDock{true}, act::StartHoverWatch{}}},
      {"unreadable geometry moves straight in",
       true,
       std::nullopt,
       {act::SetSizeLimits{}, act::PlaceWindow{kTab}, act::EmitDock{true}, act::StartHoverWatch{}}},
      {"already within a pixel",
       true,
       PxRect{1907, 211, 14, 110},
       {act::SetSizeLimits{}, act::EmitDock{true}, act::StartHoverWatch{}}},
  };
  for (const auto& c : cases) {
    WidgetParking fresh;
    f.window.visible = c.visible;
    f.window.outer = c.outer;
    EXPECT_EQ(fresh.layout(f), c.expected) << c.name;
    EXPECT_TRUE(fresh.docked()) << c.name;
  }

  // The watch of a hidden tab ends at once and comes back when it is shown.
  WidgetParking hidden;
  f.window.visible = false;
  (void)hidden.layout(f);
  EXPECT_EQ(hidden.hover_tick({false, kTab, PxPoint{0, 0}, 1.0}), HoverTick::Stop);
  EXPECT_FALSE(hidden.hover_watch_running());
  EXPECT_EQ(hidden.reapply(f), (Actions{act::ShowWindow{}, act::StartHoverWatch{}}));
  // Laid out again while parked: placed directly, no second event.
  EXPECT_EQ(hidden.layout(f), (Actions{act::SetSizeLimits{}, act::PlaceWindow{kTab}}));
}

TEST_F(WidgetParkingTest, NewerLayoutStopsTheRunningSlide) {
  (void)p.layout(f);
  (void)p.slide_frame(1, t0, std::nullopt);
  f.now = t0 + milliseconds(50);
  f.window.outer = PxRect{1657, 210, 255, 511};
  EXPECT_EQ(p.layout(f), (Actions{act::SetSizeLimits{}, act::StartSlide{2}}));

  SlideTick stale = p.slide_frame(1, f.now, std::nullopt);
  EXPECT_TRUE(stale.actions.empty());
  EXPECT_FALSE(stale.next_at);
  const Actions second = run_slide(2, kTab);
  EXPECT_EQ(all_of<act::EmitDock>(second), (std::vector<act::EmitDock>{{true}}));
}

TEST_F(WidgetParkingTest, SlideEndsWithOneCorrectionWhenOffByMoreThanTwo) {
  (void)p.layout(f);
  const Actions clamped = run_slide(1, PxRect{1903, 210, 14, 110});
  EXPECT_EQ(all_of<act::PlaceWindow>(clamped).size(), 14u);
  EXPECT_EQ(all_of<act::PlaceWindow>(clamped).back().outer, kTab);

  WidgetParking close;
  (void)close.layout(f);
  p = close;
  EXPECT_EQ(all_of<act::PlaceWindow>(run_slide(1, PxRect{1904, 212, 14, 110})).size(), 13u);
}

TEST_F(WidgetParkingTest, HoverSlidesTheTabOut) {
  park_directly();
  const HoverFacts over_tab{true, kTab, PxPoint{1910, 250}, 1.0};
  const HoverFacts beside{true, kTab, PxPoint{kTab.x - 30, 250}, 1.0};
  const HoverFacts away{true, kTab, PxPoint{1000, 250}, 1.0};

  // Parked under the pointer: it stays until the pointer has been away once.
  EXPECT_EQ(p.hover_tick(over_tab), HoverTick::Continue);
  EXPECT_FALSE(p.hover_expand(f).unparked);
  EXPECT_EQ(p.hover_tick(beside), HoverTick::Continue);
  EXPECT_EQ(p.hover_tick(over_tab), HoverTick::Expand);
  // Far from the tab the watch ends; the pointer coming into the window starts it again.
  EXPECT_EQ(p.hover_tick(away), HoverTick::Away);
  EXPECT_FALSE(p.hover_watch_running());
  EXPECT_EQ(p.pointer_entered(), (Actions{act::StartHoverWatch{}}));
  EXPECT_EQ(p.hover_tick(over_tab), HoverTick::Expand);

  UnparkResult r = p.hover_expand(f);
  ASSERT_TRUE(r.unparked);
  EXPECT_EQ(r.actions, (Actions{act::EmitDock{false}, act::StartSlide{2}}));
  EXPECT_FALSE(p.docked());
  const Actions slide = run_slide(2, kOut);
  EXPECT_EQ(all_of<act::PlaceWindow>(slide).back().outer, kOut);
  // Limits come back before the pages hear {"hidden": false} the second time;
  // then the pointer is looked at, as the page may never see it leave.
  EXPECT_EQ(std::vector<WidgetAction>(slide.end() - 3, slide.end()),
            (Actions{act::SetSizeLimits{kFocusLimits}, act::EmitDock{false}, act::CheckPointerLeft{}}));
  EXPECT_EQ(p.hover_tick(over_tab), HoverTick::Stop);
}

TEST_F(WidgetParkingTest, APointerOutsideWhenAHoverSlideEndsCountsAsALeave) {
  f.window.outer = kOut;
  struct Case {
    const char* name;
    std::optional<PxPoint> pointer;
    bool leaves;
    bool watched;
  };
  const Case cases[] = {
      {"over the widget", PxPoint{kOut.x + 5, kOut.y + 5}, false, true},
      {"just left of it", PxPoint{kOut.x - 1, kOut.y + 5}, true, false},
      {"just below it", PxPoint{kOut.x + 5, kOut.y + kOut.height}, true, false},
      {"far away", PxPoint{100, 700}, true, false},
      {"unreadable", std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    WidgetParking fresh;
    const Actions a = fresh.hover_slide_ended(c.pointer, f);
    EXPECT_EQ(all_of<act::StartLeaveCheck>(a).size(), c.leaves ? 1u : 0u) << c.name;
    EXPECT_EQ(all_of<act::StartLeaveWatch>(a).size(), c.watched ? 1u : 0u) << c.name;
  }

  // Only a hover slide asks: a click or the tray brings the widget out to stay.
  park_directly();
  const UnparkResult unparked = p.unpark(f);
  ASSERT_TRUE(unparked.unparked);
  const auto slides = all_of<act::StartSlide>(unparked.actions);
  ASSERT_EQ(slides.size(), 1u);
  EXPECT_TRUE(all_of<act::CheckPointerLeft>(run_slide(slides[0].generation, kOut)).empty());
  // Already out when the hover came: asked at once.
  park_directly();
  f.window.outer = kOut;
  (void)p.hover_tick({true, kTab, PxPoint{1000, 250}, 1.0});  // lifts the suppression
  EXPECT_EQ(all_of<act::CheckPointerLeft>(p.hover_expand(f).actions).size(), 1u);
}

// The host's hover watch and the page both report the hover; on a busy
// machine the second report lands while the slide out runs. The slide goes
// on and looks at the pointer at its end: it may have jumped away by then.
TEST_F(WidgetParkingTest, ASecondHoverReportDuringTheSlideOutLeavesTheSlideRunning) {
  park_directly();
  (void)p.hover_tick({true, kTab, PxPoint{1000, 250}, 1.0});  // lifts the suppression
  const UnparkResult first = p.hover_expand(f);
  const auto slides = all_of<act::StartSlide>(first.actions);
  ASSERT_EQ(slides.size(), 1u);
  EXPECT_TRUE(p.hover_expand(f).actions.empty());
  EXPECT_TRUE(p.animating());
  EXPECT_EQ(all_of<act::CheckPointerLeft>(run_slide(slides[0].generation, kOut)).size(), 1u);
}

// A pointer that jumps away from a window slid out under it may never reach
// the page as a leave: the watch started at the slide's end finds it.
TEST_F(WidgetParkingTest, APointerJumpingAwayAfterAHoverSlideCountsAsALeave) {
  f.window.outer = kOut;
  const PxPoint over{kOut.x + 5, kOut.y + 5};
  const PxPoint away{100, 700};

  WidgetParking watching;
  ASSERT_EQ(watching.hover_slide_ended(over, f), (Actions{act::StartLeaveWatch{}}));
  LeaveWatchTick tick = watching.leave_watch_tick(over, f);
  EXPECT_TRUE(tick.keep);
  EXPECT_TRUE(tick.actions.empty());
  tick = watching.leave_watch_tick(away, f);
  EXPECT_FALSE(tick.keep);
  EXPECT_EQ(all_of<act::StartLeaveCheck>(tick.actions).size(), 1u);

  // The page's own leave ends the watch: one leave check, not two.
  WidgetParking told;
  (void)told.hover_slide_ended(over, f);
  EXPECT_EQ(all_of<act::StartLeaveCheck>(told.pointer_report(false, f)).size(), 1u);
  tick = told.leave_watch_tick(away, f);
  EXPECT_FALSE(tick.keep);
  EXPECT_TRUE(tick.actions.empty());

  // The page's enter, which may come late, starts the watch as well; once.
  WidgetParking entered;
  EXPECT_EQ(entered.pointer_report(true, f), (Actions{act::StartLeaveWatch{}}));
  EXPECT_TRUE(entered.pointer_report(true, f).empty());
  tick = entered.leave_watch_tick(away, f);
  EXPECT_EQ(all_of<act::StartLeaveCheck>(tick.actions).size(), 1u);

  // Expanded meanwhile: nothing to watch for.
  WidgetParking expanded;
  (void)expanded.hover_slide_ended(over, f);
  WidgetFacts big = f;
  big.mode = "expanded";
  tick = expanded.leave_watch_tick(away, big);
  EXPECT_FALSE(tick.keep);
  EXPECT_TRUE(tick.actions.empty());
}

// On a busy machine the window read after a hover slide may be a frame a
// pixel short of the edge, held short by the window manager, or unreadable
// while it is mapped again; the page may report a leave as the window moves
// from under the pointer, and a remap may take the focus. A pointer resting
// on the screen's last column beside the widget keeps it out all the same.
TEST_F(WidgetParkingTest, APointerRestingAtTheEdgeKeepsTheHoverSlidWidgetOut) {
  const PxPoint edge{1919, 265};
  const PxPoint away{1000, 500};
  struct Case {
    const char* name;
    std::optional<PxRect> read;
  };
  const Case cases[] = {
      {"at its place", kOut},
      {"a frame a pixel short", PxRect{1600, 210, 319, 620}},
      {"held 15 px short", PxRect{1585, 210, 320, 620}},
      {"unreadable", std::nullopt},
  };
  for (const auto& c : cases) {
    p = WidgetParking{};
    f.now = t0;
    park_directly();
    (void)p.hover_tick({true, kTab, away, 1.0});  // lifts the suppression
    const auto slides = all_of<act::StartSlide>(p.hover_expand(f).actions);
    ASSERT_EQ(slides.size(), 1u) << c.name;
    ASSERT_EQ(all_of<act::CheckPointerLeft>(run_slide(slides[0].generation, kOut)).size(), 1u) << c.name;

    f.window.outer = c.read;
    f.pointer = edge;
    EXPECT_EQ(p.hover_slide_ended(edge, f), (Actions{act::StartLeaveWatch{}})) << c.name;
    const LeaveWatchTick tick = p.leave_watch_tick(edge, f);
    EXPECT_TRUE(tick.keep && tick.actions.empty()) << c.name;
    const auto checks = all_of<act::StartLeaveCheck>(p.pointer_report(false, f));
    ASSERT_EQ(checks.size(), 1u) << c.name;
    EXPECT_EQ(p.leave_check(checks[0].generation, f), (Actions{act::StartLeaveWatch{}})) << c.name;
    EXPECT_TRUE(p.focus_lost(f).empty()) << c.name;

    // The pointer moving away is a leave, seen by the watch.
    f.pointer = away;
    const LeaveWatchTick left = p.leave_watch_tick(away, f);
    const auto last = all_of<act::StartLeaveCheck>(left.actions);
    ASSERT_EQ(last.size(), 1u) << c.name;
    (void)p.leave_check(last[0].generation, f);
    EXPECT_TRUE(p.animating() || p.docked()) << c.name;  // parking
  }
}

// Held short of the edge until it is mapped there again, the tab still comes
// out for a pointer at the edge beside its place.
TEST_F(WidgetParkingTest, TheHoverZoneIsTheTabsOwnPlace) {
  park_directly();
  const PxRect held{1891, 210, 14, 110};
  (void)p.hover_tick({true, held, PxPoint{1000, 250}, 1.0});
  EXPECT_EQ(p.hover_tick({true, held, PxPoint{1919, 265}, 1.0}), HoverTick::Expand);
}

// A drag begun while a slide runs: the slide stops (its frames and its end
// would pull the window back), nothing parks the widget under the user's
// hand, and the drop lays the widget out, parked or at its new place.
TEST_F(WidgetParkingTest, ADragTakesOverFromARunningSlide) {
  struct Case {
    const char* name;
    PxPointF drop;
    const char* edge;
  };
  const Case cases[] = {{"near the edge", {1590, 400}, "right"}, {"in the middle", {800, 400}, "none"}};
  for (const auto& c : cases) {
    p = WidgetParking{};
    f.now = t0;
    park_directly();
    const auto slides = all_of<act::StartSlide>(p.unpark(f).actions);
    ASSERT_EQ(slides.size(), 1u);
    (void)p.slide_frame(slides[0].generation, f.now, kTab);
    p.drag_started();
    EXPECT_FALSE(p.animating()) << c.name;
    const SlideTick after = p.slide_frame(slides[0].generation, f.now + milliseconds(16), std::nullopt);
    EXPECT_TRUE(after.actions.empty() && !after.next_at) << c.name;

    f.window.outer = PxRect{1200, 300, 200, 500};
    const auto checks = all_of<act::StartLeaveCheck>(p.pointer_report(false, f));
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_TRUE(p.leave_check(checks[0].generation, f).empty()) << c.name;
    EXPECT_TRUE(p.focus_lost(f).empty()) << c.name;

    f.now += milliseconds(2000);
    const Actions dropped = p.drag_ended(c.drop, f);
    const auto saves = all_of<act::SaveSettings>(dropped);
    ASSERT_EQ(saves.size(), 1u) << c.name;
    EXPECT_EQ(saves[0].patch["parked_edge"], c.edge) << c.name;
    EXPECT_EQ(all_of<act::RunLayout>(dropped).size(), 1u) << c.name;
  }
  // A drag that cut no slide: a drop in the middle only stores the place.
  p.drag_started();
  EXPECT_EQ(all_of<act::RunLayout>(p.drag_ended(PxPointF{700, 400}, f)).size(), 0u);
}

TEST_F(WidgetParkingTest, EnteringThePageLiftsTheSuppression) {
  park_directly();
  EXPECT_TRUE(p.pointer_report(true, f).empty());
  EXPECT_EQ(p.hover_tick({true, kTab, PxPoint{1910, 250}, 1.0}), HoverTick::Expand);
}

TEST_F(WidgetParkingTest, UnparkIsRefusedOutsideFocusMode) {
  park_directly();
  f.mode = "expanded";
  EXPECT_FALSE(p.unpark(f).unparked);
  f.mode = "Focus";  // not a mode the pages send, but the tab must still come out
  EXPECT_TRUE(p.unpark(f).unparked);
}

TEST_F(WidgetParkingTest, LockedAndExpandedNeverPark) {
  park_directly();
  f.settings.locked = true;
  f.settings.pos_x = 100;
  f.settings.pos_y = 200;
  EXPECT_EQ(p.layout(f),
            (Actions{act::SetSizeLimits{kFocusLimits}, act::PlaceWindow{{100, 200, 320, 620}}, act::EmitDock{false}}));
  f.window.outer = PxRect{100, 200, 320, 620};
  EXPECT_TRUE(p.focus_lost(f).empty());
  EXPECT_TRUE(p.drag_ended(PxPointF{5, 300}, f).empty());
  f.now += milliseconds(1000);
  EXPECT_TRUE(p.drag_ended(PxPointF{5, 300}, f).empty());

  f.settings.locked = false;
  f.mode = "expanded";
  const Actions expanded = p.focus_lost(f);  // re-applies the expanded layout only
  EXPECT_FALSE(p.docked());
  EXPECT_TRUE(all_of<act::StartSlide>(expanded).empty());
  EXPECT_TRUE(all_of<act::EmitDock>(expanded).empty());
  EXPECT_EQ(all_of<act::PlaceWindow>(expanded).size(), 1u);
  EXPECT_TRUE(p.drag_ended(PxPointF{5, 300}, f).empty());
  EXPECT_TRUE(p.pointer_report(false, f).empty());
}

TEST_F(WidgetParkingTest, MaximisedExpandedWidgetIsLeftAlone) {
  park_directly();
  f.mode = "expanded";
  f.window.maximized = true;
  const Actions a = p.layout(f);
  EXPECT_TRUE(all_of<act::PlaceWindow>(a).empty());
  EXPECT_EQ(all_of<act::EmitDock>(a), (std::vector<act::EmitDock>{{false}}));
  EXPECT_FALSE(p.window_resized("expanded", true, PxSize{1000, 800}, 1.0));
}

TEST_F(WidgetParkingTest, LeaveCheckReparksUnlessSomethingChanged) {
  f.settings.parked_edge = "none";
  (void)p.layout(f);  // shown at kShown
  f.settings.parked_edge = "right";

  EXPECT_EQ(p.pointer_report(false, f), (Actions{act::StartLeaveCheck{1}}));
  EXPECT_EQ(p.pointer_report(true, f), (Actions{act::StartLeaveWatch{}}));
  EXPECT_TRUE(p.leave_check(1, f).empty());  // the pointer came back

  const auto started = p.pointer_report(false, f);
  ASSERT_EQ(started, (Actions{act::StartLeaveCheck{3}}));
  EXPECT_EQ(all_of<act::StartSlide>(p.leave_check(3, f)).size(), 1u);

  struct Case {
    const char* name;
    bool focused, hold;
    const char* mode;
  };
  const Case blocked[] = {
      {"focused", true, false, "focus"},
      {"hold", false, true, "focus"},
      {"expanded", false, false, "expanded"},
  };
  for (const auto& c : blocked) {
    WidgetParking fresh;
    WidgetFacts g = f;
    g.window.focused = c.focused;
    g.hold = c.hold;
    g.mode = c.mode;
    EXPECT_TRUE(fresh.pointer_report(false, g).empty()) << c.name;
    // Checked again when the 400 ms are up.
    WidgetParking waiting;
    const auto check = waiting.pointer_report(false, f);
    ASSERT_EQ(check.size(), 1u);
    EXPECT_TRUE(waiting.leave_check(std::get<act::StartLeaveCheck>(check[0]).generation, g).empty()) << c.name;
  }
}

TEST_F(WidgetParkingTest, FocusLossReparksUnlessHeldOff) {
  f.settings.parked_edge = "none";
  (void)p.layout(f);
  EXPECT_TRUE(p.focus_lost(f).empty());  // nothing to park at
  f.settings.parked_edge = "right";

  p.set_modal_open(true);
  EXPECT_TRUE(p.focus_lost(f).empty());
  p.set_modal_open(false);
  (void)p.pointer_report(true, f);
  EXPECT_TRUE(p.focus_lost(f).empty());
  (void)p.pointer_report(false, f);
  f.hold = true;
  EXPECT_TRUE(p.focus_lost(f).empty());
  f.hold = false;
  EXPECT_EQ(all_of<act::StartSlide>(p.focus_lost(f)).size(), 1u);
}

TEST_F(WidgetParkingTest, DropsTellOwnMovesFromTheUsers) {
  f.settings.parked_edge = "none";
  (void)p.layout(f);  // the program puts the widget at kShown

  f.now = t0 + milliseconds(100);
  EXPECT_TRUE(p.drag_ended(PxPointF{1590.5, 210}, f).empty());
  f.now = t0 + milliseconds(900);
  EXPECT_TRUE(p.drag_ended(PxPointF{1590, 210}, f).empty());  // still the last own position

  // The user's drop near the left edge parks there.
  f.now = t0 + milliseconds(1000);
  const Actions drop = p.drag_ended(PxPointF{20, 300}, f);
  Json patch = Json::object();
  patch["parked_edge"] = "left";
  patch["pos_x"] = -1.0;
  patch["pos_y"] = 300.0;
  EXPECT_EQ(drop, (Actions{act::SaveSettings{patch}, act::RunLayout{}}));

  // The caller stores the patch and lays out; the page's report of the same drop is ignored.
  f.settings.parked_edge = "left";
  f.settings.pos_y = 300;
  f.window.outer = PxRect{20, 300, 320, 620};
  ASSERT_EQ(all_of<act::StartSlide>(p.layout(f)).size(), 1u);
  f.now += milliseconds(150);
  EXPECT_TRUE(p.drag_ended(PxPointF{20, 300}, f).empty());
}

TEST_F(WidgetParkingTest, UnreadableDropPositionLeavesTheWidgetAlone) {
  f.settings.parked_edge = "none";
  f.now = t0 + milliseconds(5000);
  EXPECT_TRUE(p.drag_ended(std::nullopt, f).empty());
  EXPECT_TRUE(p.drag_ended(PxPointF{std::nan(""), 10}, f).empty());
  // A readable drop at the same place as the old sentinel still parks.
  EXPECT_EQ(all_of<act::RunLayout>(p.drag_ended(PxPointF{-1, -1}, f)).size(), 1u);
}

TEST_F(WidgetParkingTest, ResizesStoredOnlyWhenSettled) {
  f.settings.parked_edge = "none";
  f.settings.decor_margins = {76, 30, 40, 30};
  (void)p.layout(f);
  EXPECT_EQ(p.window_resized("focus", false, PxSize{381, 736}, 1.0), (SizeSave{"focus", 321, 620}));
  EXPECT_FALSE(p.window_resized("focus", false, PxSize{383, 736}, 1.0));
  EXPECT_FALSE(p.window_resized("focus", false, std::nullopt, 1.0));

  f.settings.parked_edge = "right";
  (void)p.layout(f);  // sliding now
  EXPECT_FALSE(p.window_resized("focus", false, PxSize{381, 736}, 1.0));
  park_directly();
  EXPECT_FALSE(p.window_resized("focus", false, PxSize{381, 736}, 1.0));
}

TEST_F(WidgetParkingTest, ShowAndReveal) {
  f.settings.parked_edge = "none";
  f.window.visible = false;
  Actions shown = p.show(f);
  EXPECT_EQ(std::vector<WidgetAction>(shown.end() - 2, shown.end()), (Actions{act::ShowWindow{}, act::FocusWindow{}}));
  EXPECT_EQ(all_of<act::PlaceWindow>(shown).size(), 1u);

  f.window.visible = true;
  f.window.minimized = true;
  EXPECT_EQ(p.show(f), (Actions{act::Unminimize{}, act::FocusWindow{}}));
  f.window.minimized = false;

  // A hidden tab called up by the toast comes out as the full widget.
  f.settings.parked_edge = "right";
  park_directly();
  f.window.visible = false;
  EXPECT_EQ(p.reveal(f), (Actions{act::SetHold{true}, act::EmitDock{false}, act::StartSlide{3}, act::ShowWindow{},
                                  act::FocusWindow{}, act::ReleaseHoldLater{}}));
  EXPECT_FALSE(p.docked());

  // Outside focus mode the unpark is refused and the layout takes over.
  WidgetParking expanded;
  f.window.visible = false;
  (void)expanded.layout(f);
  f.mode = "expanded";
  f.window.visible = true;
  const Actions revealed = expanded.reveal(f);
  EXPECT_EQ(all_of<act::EmitDock>(revealed), (std::vector<act::EmitDock>{{false}}));
  EXPECT_TRUE(all_of<act::ShowWindow>(revealed).empty());
  EXPECT_FALSE(expanded.docked());
}
