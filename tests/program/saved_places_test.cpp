// Windows that keep a place (the widget, the planner, the notes, the idea
// library and whiteboard) open on the monitor they were left on, wherever the
// hidden window stands at start; a place on a monitor that has gone is
// brought back onto one that remains. Two monitors side by side: the primary
// 1920 × 1080 and 1280 × 1024 to its right.
#include <gtest/gtest.h>

#include <ostream>

#include "inspiration/idea_window_state.hpp"
#include "program/page_load.hpp"
#include "settings/settings_store.hpp"
#include "support/app_fixture.hpp"

namespace vq::platform {
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.x << "," << r.y << "," << r.width << "," << r.height << "}";
}
}  // namespace vq::platform

namespace vq {
namespace {

using platform::FakePlatform;
using platform::PageLoad;
using platform::Point;

void two_monitors(FakePlatform& p) { p.set_monitors(FakePlatform::two_monitors()); }

class SavedPlacesTest : public ::testing::Test {
 protected:
  SavedPlacesTest() : app(two_monitors) {}

  // Left on the right monitor: the widget dragged to 2600,100, a note, and
  // both idea windows.
  void leave_everything_on_the_right() {
    ASSERT_TRUE(app.platform().show_window("main"));
    ASSERT_TRUE(app.platform().move_window("main", {2600, 100}));
    ASSERT_TRUE(app.call("win_drag_settled", {{"x", 2600}, {"y", 100}}).ok);
    ASSERT_EQ(settings().pos_x, 2600);
    Json note{{"label", "note-1"},      {"x", 2400},      {"y", 200}, {"w", 240}, {"h", 360}, {"scope", "all"},
              {"anchor_date", nullptr}, {"visible", true}};
    app.with_db([&](Database& db) { (void)write_settings_patch(db, Json{{"note_windows", Json::array({note})}}); });
    MainWinState ideas;
    ideas.x = 2500, ideas.y = 50, ideas.w = 620, ideas.h = 760;
    ideas.canvas = CanvasGeom{2000, 120, 1100, 800, false};
    std::filesystem::create_directories(app.data_dir() / "inspiration");
    ASSERT_TRUE(write_idea_window_state(app.data_dir() / "inspiration" / "window.json", ideas));
  }
  AppSettings settings() {
    return app.with_db([](Database& db) { return load_settings(db); });
  }
  platform::Rect rect(std::string_view label) {
    auto s = app.platform().window_state(label);
    return s ? platform::Rect{s->position.x, s->position.y, s->outer_size.width, s->outer_size.height}
             : platform::Rect{};
  }
  Point place(std::string_view label) {
    auto r = rect(label);
    return {r.x, r.y};
  }
  void open_idea_windows() {
    ASSERT_TRUE(app.call("inspiration_open_main").ok);
    ASSERT_TRUE(app.call("inspiration_open_canvas", {{"id", "11111111-1111-4111-8111-111111111111"}}).ok);
    app.platform().pump();
  }

  test::AppFixture app;
};

TEST_F(SavedPlacesTest, WindowsLeftOnTheSecondMonitorReopenThere) {
  leave_everything_on_the_right();
  app.restart(two_monitors);
  app.platform().pump();

  // Laid out while hidden, from the saved place rather than from where the
  // hidden window stood (at 0,0 on the primary).
  EXPECT_EQ(rect("main"), (platform::Rect{2600, 100, 320, 620}));
  on_page_loaded(app.app(), "main", PageLoad::Finished);
  ASSERT_TRUE(app.platform().window_state("main")->visible);
  EXPECT_EQ(place("main"), (Point{2600, 100}));
  EXPECT_EQ(place("note-1"), (Point{2400, 200}));
  open_idea_windows();
  EXPECT_EQ(place("inspiration-main"), (Point{2500, 50}));
  EXPECT_EQ(place("inspiration-canvas"), (Point{2000, 120}));

  // The planner opens where the widget stands, within the right monitor.
  ASSERT_TRUE(app.call("set_mode", {{"mode", "expanded"}}).ok);
  EXPECT_EQ(rect("main"), (platform::Rect{3200 - 940, 100, 940, 680}));
  ASSERT_TRUE(app.call("set_mode", {{"mode", "focus"}}).ok);
  EXPECT_EQ(place("main"), (Point{2600, 100}));

  // A drop near that monitor's right edge parks there, not at the primary's.
  ASSERT_TRUE(app.platform().move_window("main", {3200 - 320 - 10, 300}));
  ASSERT_TRUE(app.call("win_drag_settled", {{"x", 3200 - 320 - 10}, {"y", 300}}).ok);
  app.platform().advance_time(std::chrono::seconds(1));
  EXPECT_EQ(settings().parked_edge, "right");
  EXPECT_EQ(rect("main").x + rect("main").width, 3200);
}

TEST_F(SavedPlacesTest, APlaceOnAMonitorThatHasGoneIsBroughtBackOntoTheFirst) {
  leave_everything_on_the_right();
  app.restart();  // the primary alone
  app.platform().pump();

  EXPECT_EQ(place("main"), (Point{1920 - 320, 100}));
  EXPECT_EQ(place("note-1"), (Point{1920 - 256, 56}));  // its first place
  open_idea_windows();
  EXPECT_TRUE(app.platform().created_options("inspiration-main").centred);
  EXPECT_TRUE(app.platform().created_options("inspiration-canvas").centred);

  // The settings keep the place: with the monitor back, so is the widget.
  EXPECT_EQ(settings().pos_x, 2600);
  app.restart(two_monitors);
  EXPECT_EQ(place("main"), (Point{2600, 100}));
}

}  // namespace
}  // namespace vq
