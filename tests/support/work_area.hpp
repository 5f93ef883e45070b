#pragma once
// The work area the widget tests place the widget on: a 1920 × 1080 screen
// less a 40 px panel, at scale 1.
#include "shell/widget_geometry.hpp"

namespace vq::test {

inline constexpr widget::WorkArea kScreen{0, 0, 1920, 1040, 1.0};

}  // namespace vq::test
