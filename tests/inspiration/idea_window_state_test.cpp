/*
 * Covers the idea window's saved geometry: writing it as JSON text, reading it back from text or a
 * file, and matching a rectangle against the connected monitors. Text and parser must round-trip,
 * and whatever the parser or loader cannot accept comes back as a default MainWinState instead of
 * an error.
 */
#include "inspiration/idea_window_state.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace vq {
namespace {

TEST(IdeaWindowState, WrittenPrettyInKeyOrderAndReadBack) {
  MainWinState s;
  s.x = -5;
  s.y = 20;
  s.w = 620;
  s.h = 760;
  s.pin = true;
  // The canvas is maximized while the window itself is not, so mixing up the two flags would show
  // in the text.
  s.canvas = CanvasGeom{10, 20, 800, 600, true};
  const std::string text = idea_window_state_text(s);
  EXPECT_EQ(
      text,
      "{\n  \"x\": -5,\n  \"y\": 20,\n  \"w\": 620,\n  \"h\": 760,\n  \"pin\": true,\n  \"maximized\": false,\n"
      "  \"canvas\": {\n    \"x\": 10,\n    \"y\": 20,\n    \"w\": 800,\n    \"h\": 600,\n    \"maximized\": true\n"
      "  }\n}");
  EXPECT_EQ(parse_idea_window_state(text), s);
  EXPECT_NE(idea_window_state_text(MainWinState{}).find("\"canvas\": null"), std::string::npos);
}

TEST(IdeaWindowState, LenientAboutKeysStrictAboutValues) {
  MainWinState pinned_only;
  pinned_only.pin = true;
  EXPECT_EQ(parse_idea_window_state(R"({"pin": true, "other": [1, 2]})"), pinned_only);

  MainWinState canvas_extra;
  canvas_extra.canvas = CanvasGeom{10, 20, 800, 600, false};
  EXPECT_EQ(parse_idea_window_state(R"({"canvas": {"x": 10, "y": 20, "w": 800, "h": 600, "extra": 1}})"), canvas_extra);
  // The array form lists x, y, w and h; with the fifth element left out, maximized is false.
  EXPECT_EQ(parse_idea_window_state(R"({"canvas": [10, 20, 800, 600]})"), canvas_extra);

  // Any one bad value spoils the whole document.
  for (const char* bad :
       {R"({"pin": true, "x": 1.5})", R"({"pin": null})", R"({"pin": true, "pin": true})",
        R"({"pin": true, "x": 2147483648})", R"({"pin": true, "y": -2147483649})", R"({"pin": true, "x": "1"})",
        R"({"pin": true} x)", "\xff{}", "", "[]", R"({"pin": true, "canvas": {"maximized": 1}})",
        R"({"pin": true, "canvas": [1,2,3,4,true,6]})"}) {
    // A valid "pin": true beside the bad value would show up if anything were kept. 2147483648 and
    // -2147483649 lie one past either end of a 32-bit int.
    EXPECT_EQ(parse_idea_window_state(bad), MainWinState{}) << bad;
  }
}

TEST(IdeaWindowState, MissingOrUnreadableFileGivesDefaults) {
  test::TempDir dir;
  EXPECT_EQ(load_idea_window_state(dir.path() / "window.json"), MainWinState{});
  // A folder under that name exists, so the loader cannot rely on existence alone.
  std::filesystem::create_directories(dir.path() / "folder.json");
  EXPECT_EQ(load_idea_window_state(dir.path() / "folder.json"), MainWinState{});
}

TEST(IdeaWindowState, RectangleMustOverlapAMonitor) {
  std::vector<platform::Monitor> monitors{{"a", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1, true},
                                          {"b", {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, 2, false}};
  EXPECT_TRUE(rect_on_any_monitor(monitors, 100, 100, 620, 760));
  EXPECT_TRUE(rect_on_any_monitor(monitors, -619, -759, 620, 760));  // one pixel
  EXPECT_FALSE(rect_on_any_monitor(monitors, -620, 0, 620, 760));    // touches an edge only
  // Scaled by 2, "b" spans 3840 to 6400, so 4000 is inside and 6400 is just past its edge.
  EXPECT_TRUE(rect_on_any_monitor(monitors, 4000, 100, 100, 100));   // on "b", whose scale doubles it
  EXPECT_FALSE(rect_on_any_monitor(monitors, 6400, 100, 100, 100));  // right of "b": an unplugged monitor
  // Here x + w is 4294966000, which would wrap to -1296 in 32 bits.
  EXPECT_FALSE(rect_on_any_monitor(monitors, 2147483000, 0, 2147483000, 10));
  EXPECT_FALSE(rect_on_any_monitor({}, 0, 0, 10, 10));
}

}  // namespace
}  // namespace vq
