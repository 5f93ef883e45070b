/*
 * Checks the arithmetic that places the widget, without an app or a real window. Settings, a mode
 * and a monitor's work area go in; an outer rectangle, size limits and a parked flag come out.
 * Sizes in the settings describe the content, to which the scale is applied and the decoration
 * margins are added. The later tests cover the pointer zones around a parked or free widget and
 * the frames of the slide between two rectangles.
 */
#include "shell/widget_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "shell/widget_slide.hpp"
#include "support/work_area.hpp"

using namespace vq;
using namespace vq::widget;

namespace vq::widget {
// Googletest finds PrintTo by argument-dependent lookup, so the overloads sit in this namespace
// and not in the unnamed one below; they make a failed comparison show coordinates.
void PrintTo(const PxPoint& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
void PrintTo(const PxRect& r, std::ostream* os) {
  *os << "{" << r.x << "," << r.y << "," << r.width << "," << r.height << "}";
}
}  // namespace vq::widget

namespace {

using test::kScreen;
// The first and third entries add to the height, 620 + 76 + 40 = 736, and the second and fourth to
// the width, 320 + 30 + 30 = 380. The first also lifts the outer top above the content: 200 - 76 =
// 124.
const std::vector<double> kDecor{76, 30, 40, 30};

}  // namespace

TEST(WidgetGeometry, RoundingClampingAndMargins) {
  // Halves round away from zero, NaN becomes 0 and a value too large for 32 bits stops at the
  // maximum instead of overflowing.
  EXPECT_EQ(round_px(2.5), 3);
  EXPECT_EQ(round_px(-2.5), -3);
  EXPECT_EQ(round_px(std::nan("")), 0);
  EXPECT_EQ(round_px(1e12), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(trunc_px(-7.9), -7);

  EXPECT_EQ(clamp_to_span(50, 300, 100, 200), 100);  // does not fit: pinned at the start
  EXPECT_EQ(clamp_to_span(150, 50, 100, 200), 150);
  // The arguments are position, size, start and length of the span: the last place that fits is
  // 100 + 200 - 50 = 250.
  EXPECT_EQ(clamp_to_span(290, 50, 100, 200), 250);

  struct Case {
    std::vector<double> in;
    Margins out;
  };
  // Each entry is held between 0 and 160 on its own; a missing or NaN entry counts as 0 and does
  // not spoil its neighbours.
  const Case cases[] = {
      {{}, {0, 0, 0, 0}},
      {{76, 30, 40, 30}, {76, 30, 40, 30}},
      {{1, 2, 3, 4, 99}, {1, 2, 3, 4}},  // a fifth entry is ignored
      {{500, -5, std::nan(""), 160}, {160, 0, 0, 160}},
      {{5}, {5, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_decor_margins(c.in), c.out) << c.in.size();
  EXPECT_FALSE(read_decor_margins({}).any());
  EXPECT_TRUE(read_decor_margins({0, 0, 0, 1}).any());
}

TEST(WidgetGeometry, FocusModePlacement) {
  struct Case {
    const char* name;
    WorkArea work = kScreen;
    std::string dock = "right";
    // -1 means nothing is stored, and the layout then chooses the place or height itself.
    double pos_x = -1, pos_y = -1, focus_h = -1;
    std::vector<double> decor;
    std::string parked_edge = "none";
    bool locked = false;
    bool parked;
    PxRect outer;
  };
  // By default x is 1920 - 10 - 320 = 1590 and y is (1040 - 620) / 2 = 210. At scale 1.5 the gap
  // grows too: 2880 - 15 - 480 = 2385. A tab without margins is 14 by 110, so on the right it
  // starts at 1920 - 14 = 1906. Unplaced, it takes the top of the centred full widget, 210; placed
  // at 1000, it is clamped by its own height to 1040 - 110 = 930. On the offset area y is 50 +
  // (900 - 620) / 2 = 190.
  const Case cases[] = {
      {"default: right edge 10 in, centred",
       kScreen,
       "right",
       -1,
       -1,
       -1,
       {},
       "none",
       false,
       false,
       {1590, 210, 320, 620}},
      {"dock left", kScreen, "left", -1, -1, -1, {}, "none", false, false, {10, 210, 320, 620}},
      {"pos_x without pos_y is unset", kScreen, "right", 100, -1, -1, {}, "none", false, false, {1590, 210, 320, 620}},
      {"stored position", kScreen, "right", 100, 200, -1, {}, "none", false, false, {100, 200, 320, 620}},
      {"position beyond the work area",
       kScreen,
       "right",
       5000,
       5000,
       -1,
       {},
       "none",
       false,
       false,
       {1600, 420, 320, 620}},
      {"focus_h 419 gives 620", kScreen, "right", 100, 200, 419, {}, "none", false, false, {100, 200, 320, 620}},
      {"focus_h 5000 fits the work area",
       kScreen,
       "right",
       -1,
       -1,
       5000,
       {},
       "none",
       false,
       false,
       {1590, 0, 320, 1040}},
      {"scale 1.5", {0, 0, 2880, 1560, 1.5}, "right", -1, -1, -1, {}, "none", false, false, {2385, 315, 480, 930}},
      {"margins widen the outer window",
       kScreen,
       "right",
       100,
       200,
       -1,
       kDecor,
       "none",
       false,
       false,
       {70, 124, 380, 736}},
      {"taller than the work area: pinned at the top",
       kScreen,
       "right",
       100,
       200,
       1000,
       kDecor,
       "none",
       false,
       false,
       {70, 0, 380, 1116}},
      {"locked never parks", kScreen, "right", 100, 200, -1, {}, "right", true, false, {100, 200, 320, 620}},
      {"parked right, centred for the full height",
       kScreen,
       "right",
       -1,
       -1,
       -1,
       {},
       "right",
       false,
       true,
       {1906, 210, 14, 110}},
      {"parked near the bottom", kScreen, "right", -1, 1000, -1, {}, "right", false, true, {1906, 930, 14, 110}},
      {"parked left with margins: outer beyond the edge",
       kScreen,
       "right",
       -1,
       300,
       -1,
       kDecor,
       "left",
       false,
       true,
       {-30, 224, 74, 316}},
      {"parked on an offset work area",
       {100, 50, 1600, 900, 1.0},
       "right",
       -1,
       -1,
       -1,
       {},
       "right",
       false,
       true,
       {1686, 190, 14, 110}},
  };
  for (const auto& c : cases) {
    AppSettings st;
    st.pos_x = c.pos_x;
    st.pos_y = c.pos_y;
    st.focus_h = c.focus_h;
    st.decor_margins = c.decor;
    st.parked_edge = c.parked_edge;
    st.locked = c.locked;
    const MainLayout l = compute_main_layout(st, "focus", c.dock, c.work, false, std::nullopt);
    EXPECT_EQ(l.parked, c.parked) << c.name;
    EXPECT_EQ(l.outer, c.outer) << c.name;
    EXPECT_FALSE(l.leave_maximized) << c.name;
  }
}

TEST(WidgetGeometry, ExpandedModePlacementAndLimits) {
  AppSettings st;
  st.parked_edge = "left";  // expanded never parks
  // One too small value drops the stored pair: the valid height of 700 is ignored as well and the
  // default 940 by 680 is centred, x = (1920 - 940) / 2 = 490.
  st.exp_w = 639;
  st.exp_h = 700;
  MainLayout l = compute_main_layout(st, "expanded", "right", kScreen, false, std::nullopt);
  EXPECT_FALSE(l.parked);
  EXPECT_EQ(l.outer, (PxRect{490, 180, 940, 680}));

  st.exp_w = 1200;
  st.exp_h = 900;
  l = compute_main_layout(st, "expanded", "right", {0, 0, 1000, 1040, 1.0}, false, std::nullopt);
  // The width of 1200 is cut to the 1000 available, while the height fits and is centred: (1040 -
  // 900) / 2 = 70.
  EXPECT_EQ(l.outer, (PxRect{0, 70, 1000, 900}));

  // The content stays where it is.
  st.exp_w = 1000;
  st.exp_h = 800;
  st.decor_margins = {10, 20, 30, 40};
  l = compute_main_layout(st, "expanded", "right", kScreen, false, PxPoint{200, 100});
  // A given position is kept instead of centring. The margins make the outer size 1000 + 20 + 40
  // by 800 + 10 + 30.
  EXPECT_EQ(l.outer, (PxRect{200, 100, 1060, 840}));
  // The content minimum is 640 by 500, plus 60 and 40 of margins; there is no upper limit in this
  // mode.
  EXPECT_EQ(l.limits, (SizeLimits{PxSize{700, 540}, std::nullopt}));

  l = compute_main_layout(st, "expanded", "right", kScreen, true, PxPoint{0, 0});
  EXPECT_TRUE(l.leave_maximized);

  // Focus mode on a maximised window unmaximises it; limits hold the margins.
  st.decor_margins = kDecor;
  l = compute_main_layout(st, "focus", "right", kScreen, true, std::nullopt);
  EXPECT_TRUE(l.unmaximize);
  // Equal minimum and maximum widths fix the width at 320 + 60. The height may run from 420 to
  // 4000, plus 116 of margins.
  EXPECT_EQ(l.limits, (SizeLimits{PxSize{380, 536}, PxSize{380, 4116}}));
  // Any mode text but "expanded" is focus mode, parking included.
  EXPECT_TRUE(compute_main_layout(st, "Expanded", "right", kScreen, false, std::nullopt).parked);
}

// The monitor a layout takes is the one holding this point: only where the
// layout puts the widget at its saved place.
TEST(WidgetGeometry, SavedPlaceCentreOnlyWhereTheLayoutUsesTheSavedPlace) {
  struct Case {
    const char* name;
    std::string mode = "focus";
    std::string parked_edge = "none";
    bool locked = false;
    double pos_x = 2600, pos_y = 100, focus_h = -1;
    std::optional<PxPoint> centre;
  };
  // The centre is the place plus half the content size: 2600 + 160 = 2760 and 100 + 310 = 410, or
  // 100 + 400 = 500 with a height of its own. The x of 2600 is not clamped, as no monitor has been
  // chosen yet.
  const Case cases[] = {
      {"a free place", "focus", "none", false, 2600, 100, -1, PxPoint{2760, 410}},
      {"its own height", "focus", "none", false, 2600, 100, 800, PxPoint{2760, 500}},
      {"parked but locked: at the place", "focus", "right", true, 2600, 100, -1, PxPoint{2760, 410}},
      {"parked", "focus", "right", false, -1, 100, -1, std::nullopt},
      {"the planner", "expanded", "none", false, 2600, 100, -1, std::nullopt},
      {"no place", "focus", "none", false, 2600, -1, -1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppSettings st;
    st.parked_edge = c.parked_edge;
    st.locked = c.locked;
    st.pos_x = c.pos_x;
    st.pos_y = c.pos_y;
    st.focus_h = c.focus_h;
    EXPECT_EQ(saved_place_centre(st, c.mode), c.centre);
  }
}

TEST(WidgetGeometry, UnparkTargetSide) {
  AppSettings st;
  st.parked_edge = "right";
  // Out of the tab the widget sits flush with the edge, 1920 - 320 = 1600, without the gap of 10
  // that the default focus place has.
  EXPECT_EQ(compute_unpark_target(st, kScreen).outer, (PxRect{1600, 210, 320, 620}));

  // parked_edge changed while parked: the dock side decides.
  st.parked_edge = "none";
  st.dock = "left";
  st.pos_y = 300;
  st.decor_margins = kDecor;
  UnparkTarget t = compute_unpark_target(st, kScreen);
  // The margin hangs over the screen's edge so that the content itself starts at x = 0.
  EXPECT_EQ(t.outer, (PxRect{-30, 224, 380, 736}));
  EXPECT_EQ(t.limits, focus_size_limits(read_decor_margins(kDecor), 1.0));

  // A parked edge of left or right wins over the dock side. The saved y of 1000 is clamped by the
  // full height, 1040 - 620 = 420, not by the tab's.
  st.parked_edge = "left";
  st.dock = "right";
  st.decor_margins = {};
  st.pos_y = 1000;
  EXPECT_EQ(compute_unpark_target(st, kScreen).outer, (PxRect{0, 420, 320, 620}));
}

TEST(WidgetGeometry, HoverZoneAroundTheTab) {
  struct Case {
    PxRect outer;
    Margins margins;
    double scale;
    Side side;
    PxPoint pointer;
    bool inside;
  };
  const PxRect left_tab{0, 300, 14, 110};
  const PxRect right_tab{1906, 300, 14, 110};
  const PxRect decorated{0, 300, 40, 140};  // margins 5 at 1.5 round to 8
  const Margins m5{5, 5, 5, 5};
  // The zone reaches 8 px inward and 2 px past the screen's edge, both included, and less than 50
  // px above and below. For the left tab that is x from -2 to 22 and y from 251 to 459. With
  // margins it is measured from the content: 0 + 8 - 2 = 6 on the left and 300 + 8 - 50 = 258 as
  // the first excluded row above. The reach itself does not grow with the scale.
  const Case cases[] = {
      {left_tab, {}, 1.0, Side::Left, {-2, 251}, true},      {left_tab, {}, 1.0, Side::Left, {22, 459}, true},
      {left_tab, {}, 1.0, Side::Left, {-3, 300}, false},     {left_tab, {}, 1.0, Side::Left, {23, 300}, false},
      {left_tab, {}, 1.0, Side::Left, {10, 250}, false},     {left_tab, {}, 1.0, Side::Left, {10, 460}, false},
      {right_tab, {}, 1.0, Side::Right, {1898, 300}, true},  {right_tab, {}, 1.0, Side::Right, {1922, 300}, true},
      {right_tab, {}, 1.0, Side::Right, {1897, 300}, false}, {right_tab, {}, 1.0, Side::Right, {1923, 300}, false},
      {decorated, m5, 1.5, Side::Left, {6, 259}, true},      {decorated, m5, 1.5, Side::Left, {40, 481}, true},
      {decorated, m5, 1.5, Side::Left, {5, 300}, false},     {decorated, m5, 1.5, Side::Left, {41, 300}, false},
      {decorated, m5, 1.5, Side::Left, {20, 482}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pointer_in_hover_zone(c.outer, c.margins, c.scale, c.side, c.pointer), c.inside)
        << c.pointer.x << "," << c.pointer.y;
}

// A pointer pushed against the screen's edge beside a widget that stops short of it.
TEST(WidgetGeometry, PointerOverOrBesideTheWindowAtItsEdge) {
  struct Case {
    PxRect outer;
    Side side;
    PxPoint pointer;
    bool on;
  };
  const WorkArea work{0, 0, 1920, 1040, 1.0};
  const PxRect right{1590, 210, 320, 620};
  const PxRect left{10, 210, 320, 620};
  // The right widget covers x 1590 to 1909, yet 1919 counts because the gap to its own edge
  // belongs to it. The rows must still match: 829 is the last one, as 210 + 620 = 830 lies below.
  // With the side given as left, the gap on the right does not count.
  const Case cases[] = {
      {right, Side::Right, {1600, 300}, true},  {right, Side::Right, {1919, 210}, true},
      {right, Side::Right, {1919, 829}, true},  {right, Side::Right, {1919, 209}, false},
      {right, Side::Right, {1919, 830}, false}, {right, Side::Right, {1589, 300}, false},
      {right, Side::Left, {1915, 300}, false},  {left, Side::Left, {0, 300}, true},
      {left, Side::Left, {329, 300}, true},     {left, Side::Left, {330, 300}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pointer_over_or_beside(c.outer, c.side, work, c.pointer), c.on) << c.pointer.x << "," << c.pointer.y;
}

TEST(WidgetSlide, FramesEaseOutAndEndOnTarget) {
  const PxRect from{1590, 210, 320, 620};
  const PxRect to{1906, 210, 14, 110};
  // Frame 1: e = 1 - (12/13)^3 = 0.2135.
  EXPECT_EQ(slide_frame_rect(from, to, 1), (PxRect{1657, 210, 255, 511}));
  // The last frame must hit the target exactly, without a rounding error left over.
  EXPECT_EQ(slide_frame_rect(from, to, kSlideFrames), to);
  int previous = from.x;
  for (int i = 1; i <= kSlideFrames; ++i) {
    const PxRect r = slide_frame_rect(from, to, i);
    EXPECT_GE(r.x, previous) << i;  // ease-out: frame 12 already rounds onto the target
    previous = r.x;
  }
  // Sizes never reach 0, positions may go negative.
  EXPECT_EQ(slide_frame_rect({0, 0, 0, 0}, {-100, 0, 0, 0}, 13), (PxRect{-100, 0, 1, 1}));

  const auto start = std::chrono::steady_clock::time_point{} + std::chrono::seconds(5);
  // Due times are counted from the start and not from the frame before, so a late frame does not
  // delay the rest: frame 1 is due at once and frame 13 after 12 * 16 = 192 ms.
  EXPECT_EQ(slide_frame_due(start, 1), start);
  EXPECT_EQ(slide_frame_due(start, 13), start + std::chrono::milliseconds(192));
}
