// The widget window wired to the headless platform: layout, parking, hover,
// drag snapping, size saving and the widget commands, with the fake clock.
#include "shell/main_window.hpp"

#include <gtest/gtest.h>

#include "settings/settings_store.hpp"
#include "shell/shell_state.hpp"
#include "shell/widget_slide.hpp"
#include "support/app_fixture.hpp"

namespace vq {
namespace {

using namespace std::chrono_literals;

class MainWindowTest : public ::testing::Test {
 protected:
  // Work area of the fake monitor: 0,0 1920x1040.
  void store(const Json& patch) {
    fx.with_db([&](Database& db) { (void)write_settings_patch(db, patch); });
  }
  AppSettings settings() {
    return fx.with_db([](Database& db) { return load_settings(db); });
  }
  platform::WindowState main() { return *fx.platform().window_state("main"); }
  platform::Rect rect() {
    auto s = main();
    return {s.position.x, s.position.y, s.outer_size.width, s.outer_size.height};
  }
  void layout() { apply_main_window_layout(fx.app()); }
  void pointer(int x, int y, bool left_down = false) { fx.platform().set_pointer({{x, y}, left_down, false, false}); }
  // Parks the widget at the right edge with the pointer far away.
  void park_right() {
    ASSERT_TRUE(fx.platform().show_window("main"));
    pointer(100, 100);
    store({{"parked_edge", "right"}, {"pos_y", 200.0}});
    layout();
    fx.platform().advance_time(1s);
    ASSERT_TRUE(shell_state(fx.app()).widget.parking.docked());
  }
  // Parked at the right, unfocused, the pointer brought onto the tab: the
  // hover slide out has begun. Returns the tab.
  platform::Rect hover_onto_tab() {
    park_right();
    const auto tab = rect();
    fx.platform().set_focused("main", false);
    pointer(tab.x + tab.width / 2, tab.y + tab.height / 2);
    fx.platform().raise_window_event("main", {platform::WindowEventKind::PointerEntered, {}, {}});
    fx.platform().advance_time(widget::kHoverPoll);
    return tab;
  }
  std::vector<bool> dock_events() {
    std::vector<bool> out;
    for (const auto& e : fx.take_events())
      if (e.event == "win:dock") out.push_back(e.payload.at("hidden").get<bool>());
    return out;
  }

  test::AppFixture fx;
};

TEST_F(MainWindowTest, OpensAtItsStoredPlaceAndSizeInBothModes) {
  store({{"pos_x", 300.0}, {"pos_y", 150.0}, {"focus_h", 700.0}, {"exp_w", 1000.0}, {"exp_h", 720.0}});
  layout();
  EXPECT_EQ(rect(), (platform::Rect{300, 150, 320, 700}));

  auto r = fx.call("set_mode", {{"mode", "expanded"}});
  ASSERT_TRUE(r.ok) << r.error();
  // Expanded keeps the content where it is.
  EXPECT_EQ(rect(), (platform::Rect{300, 150, 1000, 720}));
  auto events = fx.take_events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().event, "mode:changed");
  EXPECT_EQ(events.back().payload, Json("expanded"));
  EXPECT_EQ(fx.call("get_mode").value, Json("expanded"));

  // Any other text is laid out as focus mode but reported as given.
  ASSERT_TRUE(fx.call("set_mode", {{"mode", "Expanded"}}).ok);
  EXPECT_EQ(rect().width, 320);
  EXPECT_EQ(fx.call("get_mode").value, Json("Expanded"));
}

TEST_F(MainWindowTest, ParkedRightIsATabThatSlidesOutUnderThePointerAndBackAfterTheLeaveDelay) {
  park_right();
  auto tab = rect();
  EXPECT_EQ(tab.x + tab.width, 1920);
  EXPECT_EQ(tab.width, 14);
  EXPECT_EQ(tab.y, 200);
  EXPECT_EQ(dock_events(), std::vector<bool>{true});
  EXPECT_EQ(fx.call("get_dock_state").value, Json(true));

  // Parked with the pointer far away, nothing watches it: the tab's window
  // hears it come in.
  EXPECT_FALSE(shell_state(fx.app()).widget.hover_timer.has_value());
  pointer(1915, tab.y + tab.height / 2);
  fx.platform().advance_time(1s);
  EXPECT_FALSE(shell_state(fx.app()).widget.parking.animating());
  fx.platform().raise_window_event("main", {platform::WindowEventKind::PointerEntered, {}, {}});
  fx.platform().advance_time(widget::kHoverPoll);
  EXPECT_TRUE(shell_state(fx.app()).widget.parking.animating());
  fx.platform().advance_time(1s);
  EXPECT_EQ(rect().width, 320);
  EXPECT_EQ(rect().x + 320, 1920);
  EXPECT_EQ(fx.call("get_dock_state").value, Json(false));
  auto shown = dock_events();
  ASSERT_FALSE(shown.empty());
  EXPECT_FALSE(shown.back());

  // The pointer leaves an unfocused widget: back to the tab after 400 ms.
  fx.platform().set_focused("main", false);
  pointer(100, 100);
  ASSERT_TRUE(fx.call("win_set_hover", {{"inside", false}}).ok);
  fx.platform().advance_time(300ms);
  EXPECT_EQ(rect().width, 320);
  fx.platform().advance_time(1s);
  EXPECT_EQ(rect().width, 14);
  EXPECT_TRUE(shell_state(fx.app()).widget.parking.docked());
}

// The pointer leaves during the slide out without ever moving over the
// widget, so the page reports no leave: the host's own reading of the pointer
// at the slide's end starts the leave check.
TEST_F(MainWindowTest, APointerGoneByTheEndOfAHoverSlideSlidesItBackAfterTheLeaveDelay) {
  const auto tab = hover_onto_tab();
  ASSERT_TRUE(shell_state(fx.app()).widget.parking.animating());
  pointer(100, 700);
  fx.platform().advance_time(250ms);  // the slide's 192 ms and its final check
  ASSERT_FALSE(shell_state(fx.app()).widget.parking.animating());
  EXPECT_EQ(rect().width, 320);
  fx.platform().advance_time(widget::kLeaveDelay - 100ms);
  EXPECT_EQ(rect().width, 320);
  fx.platform().advance_time(1s);
  EXPECT_EQ(rect(), tab);
  EXPECT_TRUE(shell_state(fx.app()).widget.parking.docked());
}

// Over the widget as the slide ends, then gone at a jump the page never sees:
// the host's watch of the pointer starts the leave check.
TEST_F(MainWindowTest, APointerJumpingAwayAfterAHoverSlideSlidesItBack) {
  const auto tab = hover_onto_tab();
  fx.platform().advance_time(250ms);
  ASSERT_EQ(rect().width, 320);
  fx.platform().advance_time(2s);  // still over it: stays out
  ASSERT_EQ(rect().width, 320);
  pointer(100, 700);
  fx.platform().advance_time(widget::kHoverPoll + widget::kLeaveDelay + 500ms);
  EXPECT_EQ(rect(), tab);
  EXPECT_TRUE(shell_state(fx.app()).widget.parking.docked());
}

// On a busy machine the page hears a leave as the window moves from under a
// pointer that never moved: resting on the screen's last column beside the
// widget, it keeps the widget out; once it goes, the widget slides back.
TEST_F(MainWindowTest, APointerRestingAtTheScreensEdgeKeepsTheWidgetOut) {
  const auto tab = hover_onto_tab();
  pointer(1919, tab.y + tab.height / 2);
  fx.platform().advance_time(250ms);
  ASSERT_EQ(rect().width, 320);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(fx.call("win_set_hover", {{"inside", false}}).ok);
    fx.platform().advance_time(1s);
    EXPECT_EQ(rect().width, 320) << i;
  }
  EXPECT_FALSE(shell_state(fx.app()).widget.parking.docked());
  pointer(100, 700);
  fx.platform().advance_time(widget::kHoverPoll + widget::kLeaveDelay + 500ms);
  EXPECT_EQ(rect(), tab);
}

// A click on the tab slides the widget out; a drag of its title bar begun
// before the slide ends is the user's: the slide stops, and the drop near
// the edge parks it there instead of the slide putting it back full size.
TEST_F(MainWindowTest, ADragBegunAsTheWidgetSlidesOutParksAtTheDrop) {
  park_right();
  const auto tab = rect();
  ASSERT_TRUE(fx.call("win_undock").ok);
  fx.platform().advance_time(20ms);
  ASSERT_TRUE(shell_state(fx.app()).widget.parking.animating());
  ASSERT_TRUE(fx.call("win_start_drag").ok);
  const int near_right = 1920 - 320 - 20;
  pointer(near_right + 50, 410, true);
  ASSERT_TRUE(fx.platform().move_window("main", {near_right, 400}));
  fx.platform().advance_time(400ms);
  EXPECT_EQ(rect().x, near_right);
  pointer(near_right + 50, 410, false);
  fx.platform().advance_time(2s);
  EXPECT_EQ(settings().parked_edge, "right");
  EXPECT_EQ(rect().width, tab.width);
  EXPECT_EQ(rect().x + rect().width, 1920);
  EXPECT_TRUE(shell_state(fx.app()).widget.parking.docked());
}

// A window manager that keeps part of a window on the screen when the program
// moves it holds a 14 px tab off the edge it was dropped at (here 29 px must
// stay on, as under xfwm4); it takes that place when the window is mapped.
TEST_F(MainWindowTest, ATabTheWindowManagerHoldsOffTheEdgeIsMappedThere) {
  ASSERT_TRUE(fx.platform().show_window("main"));
  fx.platform().set_focused("main", false);
  pointer(100, 100);
  fx.platform().keep_moves_on_screen(29);
  for (const std::string edge : {"right", "left"}) {
    SCOPED_TRACE(edge);
    store({{"parked_edge", "none"}, {"pos_x", 800.0}, {"pos_y", 200.0}});
    layout();
    fx.platform().advance_time(5s);
    ASSERT_EQ(rect().x, 800);
    const int drop_x = edge == "right" ? 1920 - 320 - 5 : 5;
    ASSERT_TRUE(fx.call("win_drag_settled", {{"x", drop_x}, {"y", 200}}).ok);
    fx.platform().advance_time(3s);
    ASSERT_TRUE(shell_state(fx.app()).widget.parking.docked());
    const auto tab = rect();
    EXPECT_EQ(tab.width, 14);
    EXPECT_EQ(edge == "right" ? tab.x + tab.width : tab.x, edge == "right" ? 1920 : 0);
  }
}

// On a busy machine the toolkit can send the slide's last size with a place
// it knew before our last move: the window then sits at an earlier frame's
// place, or where it was, and is moved on to the tab. A place one pixel short
// (the eleventh frame's from 950 to a 1280 px screen's edge) is put right too:
// the pointer at the screen's edge would be off the tab.
TEST_F(MainWindowTest, ASlideEndingAtAnEarlierPlaceOfOursIsPutRight) {
  ASSERT_TRUE(fx.platform().show_window("main"));
  pointer(100, 100);
  store({{"pos_x", 1400.0}, {"pos_y", 200.0}});
  layout();
  fx.platform().advance_time(5s);
  const auto from = rect();
  store({{"parked_edge", "right"}});
  layout();
  fx.platform().advance_time(1s);
  ASSERT_TRUE(shell_state(fx.app()).widget.parking.docked());
  const auto tab = rect();
  ASSERT_EQ(tab.x + tab.width, 1920);

  const widget::PxRect a{from.x, from.y, from.width, from.height}, b{tab.x, tab.y, tab.width, tab.height};
  const int one_short = tab.x - 1;
  for (int x : {widget::slide_frame_rect(a, b, 8).x, widget::slide_frame_rect(a, b, 12).x, one_short}) {
    SCOPED_TRACE(x);
    // Parked again from the same place, then the earlier place lands last.
    store({{"parked_edge", "none"}, {"pos_x", 1400.0}});
    layout();
    fx.platform().advance_time(5s);
    store({{"parked_edge", "right"}});
    layout();
    fx.platform().advance_time(220ms);  // the 13 frames and the final check
    ASSERT_TRUE(fx.platform().move_window("main", {x, tab.y}));
    fx.platform().advance_time(2s);
    EXPECT_EQ(rect(), tab);
  }

  // Anyone else's place stays.
  ASSERT_TRUE(fx.platform().move_window("main", {tab.x - 300, tab.y}));
  fx.platform().advance_time(2s);
  EXPECT_EQ(rect().x, tab.x - 300);
}

TEST_F(MainWindowTest, PointerComingBackCancelsTheLeaveCheck) {
  park_right();
  ASSERT_TRUE(fx.call("win_undock").ok);
  fx.platform().advance_time(1s);
  ASSERT_EQ(rect().width, 320);
  fx.platform().set_focused("main", false);
  ASSERT_TRUE(fx.call("win_set_hover", {{"inside", false}}).ok);
  fx.platform().advance_time(200ms);
  const auto out = rect();
  pointer(out.x + 50, out.y + 50);
  ASSERT_TRUE(fx.call("win_set_hover", {{"inside", true}}).ok);
  fx.platform().advance_time(2s);
  EXPECT_EQ(rect().width, 320);
  EXPECT_FALSE(shell_state(fx.app()).widget.parking.docked());
}

// Another window showing the widget's page reports its own pointer and moves:
// they say nothing about the widget.
TEST_F(MainWindowTest, ReportsFromAnotherWindowLeaveTheWidgetAlone) {
  layout();
  const int near_left = 10;
  ASSERT_TRUE(fx.call_from("second", "win_drag_settled", {{"x", near_left}, {"y", 300}}).ok);
  fx.platform().advance_time(1s);
  EXPECT_EQ(settings().parked_edge, "none");
  EXPECT_EQ(rect().width, 320);

  park_right();
  for (const char* command : {"win_hover_expand", "win_undock"}) {
    ASSERT_TRUE(fx.call_from("second", command).ok);
    fx.platform().advance_time(1s);
    EXPECT_TRUE(shell_state(fx.app()).widget.parking.docked()) << command;
  }
  // The widget's own report still counts.
  ASSERT_TRUE(fx.call("win_undock").ok);
  fx.platform().advance_time(1s);
  EXPECT_FALSE(shell_state(fx.app()).widget.parking.docked());
}

TEST_F(MainWindowTest, LockedAndExpandedWidgetsNeverPark) {
  store({{"parked_edge", "right"}, {"locked", true}});
  layout();
  fx.platform().advance_time(1s);
  EXPECT_EQ(rect().width, 320);
  EXPECT_FALSE(shell_state(fx.app()).widget.parking.docked());

  store({{"locked", false}});
  ASSERT_TRUE(fx.call("set_mode", {{"mode", "expanded"}}).ok);
  fx.platform().advance_time(1s);
  EXPECT_GE(rect().width, 640);
  EXPECT_FALSE(shell_state(fx.app()).widget.parking.docked());
}

struct DropCase {
  const char* name;
  int x;
  const char* edge;
  bool stores_position;
};

class DragDrop : public MainWindowTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DragDrop, ParksNearASideEdgeElseStoresThePosition) {
  const DropCase& c = GetParam();
  layout();
  ASSERT_TRUE(fx.call("win_start_drag").ok);
  pointer(c.x + 50, 400, true);
  ASSERT_TRUE(fx.platform().move_window("main", {c.x, 300}));
  fx.platform().advance_time(400ms);  // button still down: no end yet
  EXPECT_EQ(settings().parked_edge, "none");
  pointer(c.x + 50, 400, false);
  fx.platform().advance_time(2s);
  AppSettings s = settings();
  EXPECT_EQ(s.parked_edge, c.edge);
  if (c.stores_position) {
    EXPECT_EQ(s.pos_x, c.x);
    EXPECT_EQ(s.pos_y, 300);
  } else {
    EXPECT_EQ(s.pos_x, -1);
    EXPECT_EQ(rect().width, 14);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DragDrop,
                         ::testing::Values(DropCase{"near_right", 1920 - 320 - 20, "right", false},
                                           DropCase{"past_left", -30, "left", false},
                                           DropCase{"middle", 700, "none", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The page reports a pause in the drag as a settled position; while the
// button is held the window manager still owns the window, so the park waits
// for the release.
TEST_F(MainWindowTest, APauseWhileTheButtonIsHeldIsNoDrop) {
  layout();
  const int near_right = 1920 - 320 - 10;
  ASSERT_TRUE(fx.platform().move_window("main", {near_right, 300}));
  pointer(near_right + 50, 310, true);
  ASSERT_TRUE(fx.call("win_drag_settled", {{"x", near_right}, {"y", 300}}).ok);
  fx.platform().advance_time(1s);
  EXPECT_EQ(settings().parked_edge, "none");
  EXPECT_EQ(rect().width, 320);

  pointer(near_right + 50, 310, false);
  fx.platform().advance_time(1s);
  EXPECT_EQ(settings().parked_edge, "right");
  EXPECT_EQ(rect().width, 14);
}

// At a toolkit scale of 2 the page's device pixels are twice the window's units.
TEST_F(MainWindowTest, ADropReportInDevicePixelsIsScaled) {
  layout();
  fx.platform().set_window_scale("main", 2);
  ASSERT_TRUE(fx.platform().move_window("main", {700, 300}));
  ASSERT_TRUE(fx.call("win_drag_settled", {{"x", 1400}, {"y", 600}}).ok);
  AppSettings s = settings();
  EXPECT_EQ(s.parked_edge, "none");
  EXPECT_EQ(s.pos_x, 700);
  EXPECT_EQ(s.pos_y, 300);
}

TEST_F(MainWindowTest, ADragWhoseEndCannotBeReadLeavesTheWidgetAlone) {
  layout();
  ASSERT_TRUE(fx.call("win_start_drag").ok);
  ASSERT_TRUE(fx.platform().destroy_window("main"));
  fx.platform().advance_time(70s);  // every poll fails until they run out
  EXPECT_EQ(settings().parked_edge, "none");
  EXPECT_EQ(settings().pos_x, -1);
  EXPECT_EQ(fx.platform().running_timers(), 0u);
}

TEST_F(MainWindowTest, ResizesAreSavedOnceAfterTheDebounce) {
  ASSERT_TRUE(fx.call("set_mode", {{"mode", "expanded"}}).ok);
  for (int w : {900, 950, 1010}) {
    ASSERT_TRUE(fx.platform().resize_window("main", {w, 700}));
    fx.platform().raise_window_event("main", {platform::WindowEventKind::Resized, {}, {w, 700}});
    fx.platform().advance_time(20ms);
  }
  EXPECT_EQ(settings().exp_w, -1) << "nothing stored before the period";
  fx.platform().advance_time(400ms);
  EXPECT_EQ(settings().exp_w, 1010);
  EXPECT_EQ(settings().exp_h, 700);
  // One quiet period later the saver has stopped.
  fx.platform().advance_time(1s);
  EXPECT_FALSE(shell_state(fx.app()).widget.size_timer.has_value());
}

// The window manager can answer a mode switch with the old size fitted into the
// new limits; the widget asks again until it has its own.
TEST_F(MainWindowTest, TheOldSizeFittedIntoNewLimitsIsCorrected) {
  store({{"pos_x", 200.0}, {"pos_y", 100.0}, {"focus_h", 500.0}, {"exp_w", 800.0}, {"exp_h", 600.0}});
  layout();
  auto imposed = [&](platform::Size size) {
    ASSERT_TRUE(fx.platform().resize_window("main", size));
    fx.platform().raise_window_event("main", {platform::WindowEventKind::Resized, {}, size});
  };
  // To expanded: 320x500 held at the expanded minimum width.
  ASSERT_TRUE(fx.call("set_mode", {{"mode", "expanded"}}).ok);
  imposed({640, 500});
  fx.platform().advance_time(260ms);
  EXPECT_EQ(rect(), (platform::Rect{200, 100, 800, 600}));
  fx.platform().advance_time(1s);
  // Back to focus: 800x600 cut to the focus width, and once more after the retry.
  ASSERT_TRUE(fx.call("set_mode", {{"mode", "focus"}}).ok);
  imposed({320, 600});
  fx.platform().advance_time(260ms);
  EXPECT_EQ(rect(), (platform::Rect{200, 100, 320, 500}));
  imposed({320, 600});
  fx.platform().advance_time(260ms);
  EXPECT_EQ(rect(), (platform::Rect{200, 100, 320, 500}));
  fx.platform().raise_window_event("main", {platform::WindowEventKind::Resized, {}, {320, 500}});
  fx.platform().advance_time(1s);
  EXPECT_EQ(settings().focus_h, 500);

  // Any other size is someone else's (the user's) and stays.
  ASSERT_TRUE(fx.call("set_mode", {{"mode", "expanded"}}).ok);
  fx.platform().advance_time(1s);
  ASSERT_TRUE(fx.call("set_mode", {{"mode", "focus"}}).ok);
  ASSERT_TRUE(fx.platform().resize_window("main", {320, 560}));
  fx.platform().advance_time(1s);
  EXPECT_EQ(rect().height, 560);
}

// The toolkit can take the imposed size back after the window has reached its
// own, or the window manager can answer late; the widget keeps watching.
TEST_F(MainWindowTest, ALateImposedSizeIsCorrectedToo) {
  store({{"pos_x", 200.0}, {"pos_y", 100.0}, {"focus_h", 500.0}, {"exp_w", 800.0}, {"exp_h", 600.0}});
  layout();
  fx.platform().advance_time(5s);
  ASSERT_TRUE(fx.call("set_mode", {{"mode", "expanded"}}).ok);
  fx.platform().advance_time(600ms);
  ASSERT_EQ(rect(), (platform::Rect{200, 100, 800, 600}));
  ASSERT_TRUE(fx.platform().resize_window("main", {640, 500}));
  fx.platform().advance_time(260ms);
  EXPECT_EQ(rect(), (platform::Rect{200, 100, 800, 600}));

  // Not answered yet at the first checks: the watch waits for the answer.
  fx.platform().advance_time(5s);
  ASSERT_TRUE(fx.call("set_mode", {{"mode", "focus"}}).ok);
  ASSERT_TRUE(fx.platform().resize_window("main", {800, 600}));  // as it was before
  fx.platform().advance_time(600ms);
  ASSERT_TRUE(fx.platform().resize_window("main", {320, 600}));
  fx.platform().advance_time(260ms);
  EXPECT_EQ(rect(), (platform::Rect{200, 100, 320, 500}));
}

TEST_F(MainWindowTest, FocusModeStoresOnlyTheHeightAtTheFocusWidth) {
  layout();
  ASSERT_TRUE(fx.platform().resize_window("main", {323, 800}));
  fx.platform().raise_window_event("main", {platform::WindowEventKind::Resized, {}, {323, 800}});
  fx.platform().advance_time(1s);
  EXPECT_EQ(settings().focus_h, -1);
  ASSERT_TRUE(fx.platform().resize_window("main", {321, 800}));
  fx.platform().raise_window_event("main", {platform::WindowEventKind::Resized, {}, {321, 800}});
  fx.platform().advance_time(1s);
  EXPECT_EQ(settings().focus_h, 800);
}

TEST_F(MainWindowTest, ClosingHidesTheWidget) {
  ASSERT_TRUE(fx.platform().show_window("main"));
  ASSERT_TRUE(fx.platform().close_window("main"));
  ASSERT_TRUE(fx.platform().has_window("main"));
  EXPECT_FALSE(main().visible);
  // The start-up check or a page reload does not bring it back.
  reapply_window_state(fx.app(), "main");
  EXPECT_FALSE(main().visible);
  show_main_window(fx.app());
  EXPECT_TRUE(main().visible);

  // Once called up again, a later hidden state is re-applied as before.
  ASSERT_TRUE(fx.platform().hide_window("main"));
  reapply_window_state(fx.app(), "main");
  EXPECT_TRUE(main().visible);
}

TEST_F(MainWindowTest, TogglePinFlipsAlwaysOnTopAndStoresIt) {
  fx.take_events();
  EXPECT_EQ(fx.call("win_toggle_pin").value, Json(true));
  EXPECT_TRUE(main().always_on_top);
  EXPECT_TRUE(settings().win_pinned);
  EXPECT_EQ(fx.call("win_toggle_pin").value, Json(false));
  EXPECT_FALSE(settings().win_pinned);
  EXPECT_EQ(fx.take_event_names(), (std::vector<std::string>{"settings:changed", "settings:changed"}));

  // A pin the database will not store is not made: told, and undone.
  fx.exec("CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  EXPECT_EQ(fx.call("win_toggle_pin").error(), "disk full");
  EXPECT_FALSE(main().always_on_top);
  EXPECT_TRUE(fx.take_events().empty());
  fx.exec("DROP TRIGGER refuse");

  ASSERT_TRUE(fx.platform().destroy_window("main"));
  auto r = fx.call("win_toggle_pin");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(settings().win_pinned);
}

TEST_F(MainWindowTest, MaximizeCommandsAndArguments) {
  EXPECT_EQ(fx.call("win_is_maximized").value, Json(false));
  EXPECT_EQ(fx.call("win_toggle_maximize").value, Json(true));
  EXPECT_EQ(fx.call("win_is_maximized").value, Json(true));
  EXPECT_EQ(fx.call("win_toggle_maximize").value, Json(false));
  EXPECT_EQ(fx.call("win_is_maximized").value, Json(false));

  EXPECT_EQ(fx.call("set_backdrop", {{"dark", true}}).value, Json(nullptr));
  EXPECT_FALSE(fx.call("set_backdrop").ok);
  EXPECT_FALSE(fx.call("win_set_hover", {{"inside", "yes"}}).ok);
  EXPECT_FALSE(fx.call("win_drag_settled", {{"x", 1}}).ok);

  ASSERT_TRUE(fx.platform().destroy_window("main"));
  for (const char* name : {"win_minimize", "win_undock", "reveal_window", "win_hover_expand", "win_start_drag"})
    EXPECT_TRUE(fx.call(name).ok) << name;
  EXPECT_EQ(fx.call("win_toggle_maximize").value, Json(false));
  EXPECT_EQ(fx.call("win_is_maximized").value, Json(false));
}

TEST_F(MainWindowTest, RevealHoldsReparkingOffForAMoment) {
  park_right();
  ASSERT_TRUE(fx.call("reveal_window").ok);
  EXPECT_TRUE(shell_state(fx.app()).hold.load());
  fx.platform().advance_time(1s);
  EXPECT_FALSE(shell_state(fx.app()).hold.load());
  EXPECT_EQ(rect().width, 320);
  EXPECT_TRUE(main().visible);
}

}  // namespace
}  // namespace vq
