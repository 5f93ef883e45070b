/*
 * Rounds or truncates while still in double, then clamps to the 32-bit range.
 */
#include "base/pixels.hpp"

#include <cmath>
#include <limits>

namespace vq {
namespace {

std::int32_t saturate(double value) {
  if (std::isnan(value)) return 0;
  // The limits are tested before the cast because converting an out-of-range double to an integer
  // is undefined; both are exact as doubles.
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t round_px(double value) { return saturate(std::round(value)); }
std::int32_t trunc_px(double value) { return saturate(std::trunc(value)); }

}  // namespace vq
