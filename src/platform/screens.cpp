/*
 * Tests a rectangle for overlap with each monitor on both axes; an empty monitor list gives false.
 */
#include "platform/screens.hpp"

#include <algorithm>
#include <cstdint>

namespace vq::platform {

bool on_a_monitor(const std::vector<Monitor>& monitors, Rect rect) {
  // 64-bit sums keep x plus width from overflowing.
  const std::int64_t right = std::int64_t{rect.x} + rect.width, bottom = std::int64_t{rect.y} + rect.height;
  return std::any_of(monitors.begin(), monitors.end(), [&](const Monitor& m) {
    const Rect& g = m.geometry;
    // Edges that only touch do not count: x = 1920 misses a monitor spanning 0 to 1920.
    return g.x < right && rect.x < std::int64_t{g.x} + g.width && g.y < bottom && rect.y < std::int64_t{g.y} + g.height;
  });
}

}  // namespace vq::platform
