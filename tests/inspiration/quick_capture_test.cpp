/*
 * Checks the arithmetic that places the capture panel beside the pointer, keeps it inside the work
 * area and bounds its height.
 */
#include "inspiration/quick_capture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vq {
namespace {

TEST(QuickCapture, PlacedBesidePointerInsideWorkArea) {
  const WorkArea full{0, 0, 1920, 1040, 1.0};
  struct Case {
    WorkArea area;
    std::optional<platform::Point> pointer;
    platform::Point expected;
  } cases[] = {
      {full, platform::Point{100, 100}, {114, 112}},
      {full, platform::Point{1919, 1039}, {1500, 986}},
      {full, std::nullopt, {750, 493}},                                         // centred
      {{0, 0, 400, 1040, 1.0}, platform::Point{300, 10}, {0, 22}},              // narrower than the panel
      {{1920, 0, 2880, 1560, 1.5}, platform::Point{4790, 1550}, {4170, 1479}},  // 630 × 81 box
  };
  // The panel is 420 × 54 at scale 1 and is offset by (14, 12) from the pointer. At the far corner
  // it stops at 1920 - 420 = 1500 and 1040 - 54 = 986.
  for (const auto& c : cases) EXPECT_EQ(quick_capture_position(c.area, c.pointer), c.expected);
}

TEST(QuickCapture, HeightKeptBetweenBaseAndGreatest) {
  EXPECT_EQ(quick_capture_height(1000), 332);
  EXPECT_EQ(quick_capture_height(10), 54);
  EXPECT_EQ(quick_capture_height(200), 200);
  // Neither NaN nor infinity counts as a height: both give the base, not the greatest.
  EXPECT_EQ(quick_capture_height(NAN), 54);
  EXPECT_EQ(quick_capture_height(INFINITY), 54);
  // A taller panel moves up until its bottom meets the work area's.
  EXPECT_EQ(quick_capture_clamped({0, 0, 1920, 1040, 1.0}, {100, 986}, 200), (platform::Point{100, 840}));
}

}  // namespace
}  // namespace vq
