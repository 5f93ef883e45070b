#pragma once
// Pixel coordinates from arithmetic in doubles.
#include <cstdint>

namespace vq {

// Rounded half away from zero / truncated, saturating; not-a-number gives 0.
std::int32_t round_px(double value);
std::int32_t trunc_px(double value);

}  // namespace vq
