#pragma once
// Frames of the widget's slide into and out of its parked tab: 13 frames 16 ms
// apart with a cubic ease-out, the last one exactly on the target.
//
// How the caller drives it: WidgetParking (widget_parking.hpp) owns the running
// slide and hands out one frame per call; these functions are the arithmetic
// it uses, exposed for tests and for anyone who needs a frame's rectangle.
#include <chrono>

#include "shell/widget_geometry.hpp"

namespace vq::widget {

inline constexpr int kSlideFrames = 13;
inline constexpr std::chrono::milliseconds kSlideFrameGap{16};
// A slide that ends further off than this gets one direct correction.
inline constexpr std::int32_t kSlideFinalTolerance = 2;
// A window already this close to its target is not slid at all.
inline constexpr std::int32_t kAlreadyThereTolerance = 1;

// e = 1 - (1 - i/13)^3 for frame i in 1..13.
double slide_ease(int frame);

// Position rounded half away from zero; size rounded and at least 1.
PxRect slide_frame_rect(const PxRect& from, const PxRect& to, int frame);

// Frame i is due at start + (i - 1) * 16 ms: counted from the start, not from
// the previous frame, so late frames do not push the rest back.
std::chrono::steady_clock::time_point slide_frame_due(std::chrono::steady_clock::time_point start, int frame);

}  // namespace vq::widget
