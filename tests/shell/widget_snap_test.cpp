/*
 * Checks, on plain values, how a dropped widget window is parked or left free, when a drag counts
 * as over, which resizes are kept and which moves the program made itself. Positions and sizes go
 * in as physical pixels and come out as logical ones, divided by the scale and adjusted for the
 * margins. Decisions and sizes then become small JSON patches. The drag watch and the move log
 * carry state from call to call, so the order of calls within those tests matters.
 */
#include "shell/widget_snap.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "base/json.hpp"
#include "shell/own_moves.hpp"
#include "support/work_area.hpp"

using namespace vq;
using namespace vq::widget;
using std::chrono::milliseconds;

namespace {

using test::kScreen;

}  // namespace

TEST(WidgetSnap, DropDecision) {
  struct Case {
    const char* name;
    double x, y;
    WorkArea work = kScreen;
    Margins margins;
    std::optional<std::int32_t> outer_height = 620;
    // -1 stands for no stored height; a stored one is used only when the drop lands above the work
    // area.
    double stored_pos_y = -1;
    const char* edge;
    // A parked window reports pos_x as -1, because the edge alone places it.
    double pos_x, pos_y;
  };
  const Margins decor{76, 30, 40, 30};
  // The rows fit a logical area of 1920 by 1040, content 320 wide and a tab 110 high. A right-hand
  // drop at 1576 leaves 1920 - 1576 - 320 = 24 and snaps; a parked tab stops at 1040 - 110 = 930,
  // a free window of 620 at 420. With `decor`, x is -10 + 30 = 20 and y is 300 + 76 = 376. At
  // scale 1.5, 36 / 1.5 = 24 still snaps.
  const Case cases[] = {
      {"20 from the left edge snaps", 20, 300, kScreen, {}, 620, -1, "left", -1, 300},
      {"25 from the left edge stays", 25, 300, kScreen, {}, 620, -1, "none", 25, 300},
      {"pushed beyond the left edge", -50, 300, kScreen, {}, 620, -1, "left", -1, 300},
      {"24 from the right edge snaps", 1576, 300, kScreen, {}, 620, -1, "right", -1, 300},
      {"25 from the right edge stays", 1575, 300, kScreen, {}, 620, -1, "none", 1575, 300},
      {"above the work area: stored pos_y", 20, -30, kScreen, {}, 620, 300, "left", -1, 300},
      {"above the work area: its top", 20, -30, kScreen, {}, 620, -1, "left", -1, 0},
      {"tab kept inside at the bottom", 20, 1000, kScreen, {}, 620, -1, "left", -1, 930},
      {"free drop pulled inside", 500, 900, kScreen, {}, 620, -1, "none", 500, 420},
      {"short window counts as 420 high", 500, 900, kScreen, {}, 300, -1, "none", 500, 620},
      {"unknown height counts as 620", 500, 900, kScreen, {}, std::nullopt, -1, "none", 500, 420},
      {"margins: content 20 from the edge", -10, 300, kScreen, decor, 736, -1, "left", -1, 376},
      {"scale 1.5: 36 physical snaps", 36, 300, {0, 0, 2880, 1560, 1.5}, {}, 930, -1, "left", -1, 200},
      {"scale 1.5: 37 physical stays", 37, 300, {0, 0, 2880, 1560, 1.5}, {}, 930, -1, "none", 37 / 1.5, 200},
  };
  for (const auto& c : cases) {
    SnapInput in;
    in.x = c.x;
    in.y = c.y;
    in.work = c.work;
    in.margins = c.margins;
    in.outer_height = c.outer_height;
    in.stored_pos_y = c.stored_pos_y;
    const SnapDecision d = decide_snap(in);
    EXPECT_EQ(d.parked_edge, c.edge) << c.name;
    EXPECT_EQ(d.park, std::string(c.edge) != "none") << c.name;
    EXPECT_DOUBLE_EQ(d.pos_x, c.pos_x) << c.name;
    EXPECT_DOUBLE_EQ(d.pos_y, c.pos_y) << c.name;
  }
}

TEST(WidgetSnap, PatchesAreJsonNumbers) {
  SnapInput in;
  in.x = 20;
  in.y = 300;
  in.work = kScreen;
  in.outer_height = 620;
  EXPECT_EQ(to_compact(decide_snap(in).patch()), R"({"parked_edge":"left","pos_x":-1.0,"pos_y":300.0})");
  EXPECT_EQ(to_compact(size_patch("exp", 1000, 700)), R"({"exp_w":1000.0,"exp_h":700.0})");
  // The focus width is left out of the patch; only the height is stored.
  EXPECT_EQ(to_compact(size_patch("focus", 320, 620)), R"({"focus_h":620.0})");
  EXPECT_EQ(to_compact(size_patch("focus", 320, std::nan(""))), R"({"focus_h":null})");
}

TEST(WidgetSnap, DragEndWatch) {
  // Three equal positions in a row end the drag only once the button is up.
  DragEndWatch moving;
  for (int x : {10, 20, 30, 30}) EXPECT_FALSE(moving.poll(PxPoint{x, 5}, true));
  // The third equal reading does not end the drag while the button is held, yet the run is kept,
  // so the release on the next poll ends it at once.
  EXPECT_FALSE(moving.poll(PxPoint{30, 5}, true));
  EXPECT_TRUE(moving.poll(PxPoint{30, 5}, false));
  EXPECT_EQ(moving.last_position(), (PxPoint{30, 5}));

  DragEndWatch still;
  EXPECT_FALSE(still.poll(PxPoint{5, 5}, false));
  EXPECT_FALSE(still.poll(PxPoint{5, 5}, false));
  EXPECT_TRUE(still.poll(PxPoint{5, 5}, false));

  // Unreadable positions end it too, with no position to report.
  DragEndWatch blind;
  EXPECT_FALSE(blind.poll(std::nullopt, false));
  EXPECT_FALSE(blind.poll(std::nullopt, false));
  EXPECT_TRUE(blind.poll(std::nullopt, false));
  EXPECT_FALSE(blind.last_position());
  EXPECT_EQ(drag_end_log_line(blind.last_position()), "[dock-dbg] drag ended at (-1,-1)");
  EXPECT_EQ(drag_end_log_line(PxPoint{30, -5}), "[dock-dbg] drag ended at (30,-5)");

  DragEndWatch endless;
  // x alternates between 0 and 1 with the button down, so only the poll limit can end this loop.
  int polls = 0;
  while (!endless.poll(PxPoint{polls % 2, 0}, true)) ++polls;
  EXPECT_EQ(endless.polls(), DragEndWatch::kMaxPolls);
}

TEST(WidgetSnap, WhichResizesAreStored) {
  struct Case {
    const char* mode;
    PxSize inner;
    double scale;
    Margins margins;
    std::optional<SizeSave> out;
  };
  // Focus widths 318 and 321 pass as near 320, while 323 does not. In the last row 510 / 1.5 - 20
  // = 320 and 960 / 1.5 - 20 = 620: scale first, then margins. An expanded width of 20 less
  // margins of 20 leaves nothing to store.
  const Case cases[] = {
      {"focus", {323, 700}, 1.0, {}, std::nullopt},
      {"focus", {321, 700}, 1.0, {}, SizeSave{"focus", 321, 700}},
      {"focus", {318, 700}, 1.0, {}, SizeSave{"focus", 318, 700}},
      {"focus", {14, 110}, 1.0, {}, std::nullopt},  // a tab
      {"expanded", {1000, 700}, 1.0, {}, SizeSave{"exp", 1000, 700}},
      {"expanded", {20, 700}, 1.0, {10, 10, 10, 10}, std::nullopt},
      {"focus", {510, 960}, 1.5, {10, 10, 10, 10}, SizeSave{"focus", 320, 620}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(size_save_for(c.mode, c.inner, c.scale, c.margins), c.out) << c.mode << " " << c.inner.width;
}

TEST(WidgetOwnMoves, RecentOrLastPositionsAreOwn) {
  const auto t0 = OwnMoveLog::Clock::time_point{} + std::chrono::hours(1);
  OwnMoveLog log;
  log.record(t0, {100, 100});
  // This second move makes (100, 100) no longer the last one, so the checks below depend on its
  // age: it matches up to 800 ms.
  log.record(t0 + milliseconds(1), {900, 900});
  EXPECT_TRUE(log.is_own(t0 + milliseconds(100), 101.5, 98.5));
  EXPECT_FALSE(log.is_own(t0 + milliseconds(100), 102, 100));
  EXPECT_TRUE(log.is_own(t0 + milliseconds(800), 100, 100));
  EXPECT_FALSE(log.is_own(t0 + milliseconds(801), 100, 100));
  // The last own position is remembered at any age.
  EXPECT_TRUE(log.is_own(t0 + milliseconds(5000), 900, 900));

  // A later move forgets the old entries.
  log.record(t0 + milliseconds(850), {500, 500});
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(log.last(), (PxPoint{500, 500}));
}

TEST(WidgetOwnMoves, KeepsTheNewest48) {
  const auto t0 = OwnMoveLog::Clock::time_point{} + std::chrono::hours(1);
  OwnMoveLog log;
  // All entries share one time, so only the count can drop them: 60 - 48 = 12 go, and x = 120 is
  // the oldest left.
  for (int i = 0; i < 60; ++i) log.record(t0, {i * 10, 0});
  EXPECT_EQ(log.size(), OwnMoveLog::kMaxEntries);
  EXPECT_FALSE(log.is_own(t0, 110, 0));
  EXPECT_TRUE(log.is_own(t0, 120, 0));
}
