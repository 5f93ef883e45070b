/*
 * Pure arithmetic from a frame number to a rectangle and a due time. It keeps no state, so a late
 * caller can skip frames and still land on the target.
 */
#include "shell/widget_slide.hpp"

#include <algorithm>

namespace vq::widget {

double slide_ease(int frame) {
  if (frame >= kSlideFrames) return 1.0;  // exactly on target at the last frame
  const double t = static_cast<double>(frame) / kSlideFrames;
  const double rest = 1.0 - t;
  // Quick at first, then settling: frame 1 already covers 1 - (12/13)^3, about 21% of the way.
  return 1.0 - rest * rest * rest;
}

PxRect slide_frame_rect(const PxRect& from, const PxRect& to, int frame) {
  const double e = slide_ease(frame);
  // Widened to double before subtracting, so far-apart coordinates cannot overflow.
  auto lerp = [e](std::int32_t a, std::int32_t b) {
    return static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * e;
  };
  return {round_px(lerp(from.x, to.x)), round_px(lerp(from.y, to.y)),
          std::max(round_px(lerp(from.width, to.width)), std::int32_t{1}),
          std::max(round_px(lerp(from.height, to.height)), std::int32_t{1})};
}

std::chrono::steady_clock::time_point slide_frame_due(std::chrono::steady_clock::time_point start, int frame) {
  return start + (frame - 1) * kSlideFrameGap;
}

}  // namespace vq::widget
