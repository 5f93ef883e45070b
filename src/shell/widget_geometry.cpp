/*
 * Turns stored logical settings, a physical work area and the mode into physical rectangles, size
 * limits and pointer verdicts. No state is kept between calls. The main layout and the unpark
 * target each find a content rectangle, clamp it to the work area, then grow it by the margins and
 * round last. Both take the focus height from one helper, so a tab and the widget it slides out to
 * are centred for the same height. The pointer tests compare in 64 bits, so sums near the 32-bit
 * limits cannot overflow.
 */
#include "shell/widget_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vq::widget {

namespace {

double bounded_margin(double value) {
  if (!(value > 0)) return 0;  // negative or not a number
  return std::min(value, kMarginBound);
}

PxSize physical_size(double w, double h, double scale) { return {round_px(w * scale), round_px(h * scale)}; }

}  // namespace

double clamp_to_span(double value, double size, double start, double extent) {
  // Never below start, even when size exceeds extent. With start 0 and extent 1920, size 320 gives
  // 1600, while size 2000 would give -80 and is lifted to 0.
  const double upper = std::max(start, start + extent - size);
  return std::min(std::max(value, start), upper);
}

bool is_side_edge(std::string_view edge) { return edge == "left" || edge == "right"; }

bool is_expanded_mode(std::string_view mode) { return mode == "expanded"; }

Margins read_decor_margins(const std::vector<double>& values) {
  // Missing entries count as 0, so a short or empty list is valid; entries past the fourth are
  // ignored.
  auto at = [&](std::size_t i) { return i < values.size() ? bounded_margin(values[i]) : 0.0; };
  return Margins{at(0), at(1), at(2), at(3)};
}

PxSize fit_to_limits(PxSize size, const SizeLimits& limits) {
  if (limits.max) {
    size.width = std::min(size.width, limits.max->width);
    size.height = std::min(size.height, limits.max->height);
  }
  // The minimum is applied after the maximum, so it wins where the two conflict.
  if (limits.min) {
    size.width = std::max(size.width, limits.min->width);
    size.height = std::max(size.height, limits.min->height);
  }
  return size;
}

SizeLimits focus_size_limits(const Margins& m, double scale) {
  const double ow = kFocusWidth + m.left + m.right;
  // Both limits share one width, which leaves only the height resizable in focus mode.
  return {physical_size(ow, kFocusMinHeight + m.top + m.bottom, scale),
          physical_size(ow, kFocusMaxHeight + m.top + m.bottom, scale)};
}

SizeLimits expanded_size_limits(const Margins& m, double scale) {
  return {physical_size(kExpandedMinWidth + m.left + m.right, kExpandedMinHeight + m.top + m.bottom, scale),
          std::nullopt};
}

double focus_content_height(double focus_h, const WorkArea& work) {
  const double s = work.scale;
  // The cap is taken in logical pixels and the result scaled back: at scale 2 and work height
  // 1000, a stored 620 becomes min(620, 500) * 2 = 1000. The scale must not be zero.
  return std::min(stored_focus_height(focus_h), work.height / s) * s;
}

// A value below the minimum falls back to the default, not to the minimum: 300 gives 620.
// Not-a-number fails the comparison and does the same.
double stored_focus_height(double focus_h) { return focus_h >= kFocusMinHeight ? focus_h : kFocusDefaultHeight; }

std::optional<PxPoint> saved_place_centre(const AppSettings& st, std::string_view mode) {
  // The parked test must match the one in compute_main_layout, or the monitor chosen here would be
  // for a place the layout ignores.
  if (is_expanded_mode(mode) || (is_side_edge(st.parked_edge) && !st.locked)) return std::nullopt;
  if (!(st.pos_x >= 0 && st.pos_y >= 0)) return std::nullopt;
  // A place of (100, 50) with height 620 gives (260, 360).
  return PxPoint{round_px(st.pos_x + kFocusWidth / 2), round_px(st.pos_y + stored_focus_height(st.focus_h) / 2)};
}

MainLayout compute_main_layout(const AppSettings& st, std::string_view mode, std::string_view dock_side,
                               const WorkArea& work, bool maximized, std::optional<PxPoint> outer_position) {
  MainLayout out;
  const Margins m = read_decor_margins(st.decor_margins);
  out.margins = m;
  const double s = work.scale;
  const double L = work.left, T = work.top, W = work.width, H = work.height;
  const bool expanded = is_expanded_mode(mode);
  out.limits = expanded ? expanded_size_limits(m, s) : focus_size_limits(m, s);

  double x = 0, y = 0, w = 0, h = 0;
  if (expanded) {
    if (maximized) {
      // Only margins and limits are filled by now; the outer rectangle is still all zero and must
      // not be applied.
      out.leave_maximized = true;
      return out;
    }
    // Both stored sizes must reach their minimum or both are dropped: 900 by 400 opens at 940 by
    // 680.
    const bool stored = st.exp_w >= kExpandedMinWidth && st.exp_h >= kExpandedMinHeight;
    w = std::min((stored ? st.exp_w : kExpandedDefaultWidth) * s, W);
    h = std::min((stored ? st.exp_h : kExpandedDefaultHeight) * s, H);
    if (outer_position) {
      // The reported position is the outer one, so the margin is added to reach the content.
      x = outer_position->x + m.left * s;
      y = outer_position->y + m.top * s;
    } else {
      x = L + (W - w) / 2;
      y = T + (H - h) / 2;
    }
    x = clamp_to_span(x, w, L, W);
    y = clamp_to_span(y, h, T, H);
  } else {
    out.unmaximize = maximized;
    const double hf = focus_content_height(st.focus_h, work);
    if (is_side_edge(st.parked_edge) && !st.locked) {
      out.parked = true;
      out.side = st.parked_edge == "left" ? Side::Left : Side::Right;
      w = kTabWidth * s;
      h = (m.any() ? kTabHeightDecorated : kTabHeight) * s;
      // Centred for the full focus height, so the tab sits where the widget was.
      y = st.pos_y >= 0 ? st.pos_y * s : T + (H - hf) / 2;
      y = clamp_to_span(y, h, T, H);
      x = out.side == Side::Left ? L : L + W - w;
    } else {
      w = kFocusWidth * s;
      h = hf;
      // A free place needs both coordinates, whereas a parked tab uses pos_y alone.
      if (st.pos_x >= 0 && st.pos_y >= 0) {
        x = clamp_to_span(st.pos_x * s, w, L, W);
        y = clamp_to_span(st.pos_y * s, h, T, H);
      } else {
        x = dock_side == "left" ? L + kEdgeGap * s : L + W - w - kEdgeGap * s;
        y = T + std::max((H - h) / 2, 0.0);
      }
    }
  }

  double X = x - m.left * s;
  double Y = y - m.top * s;
  const double OW = w + (m.left + m.right) * s;
  const double OH = h + (m.top + m.bottom) * s;
  // Keeping the outer rectangle inside can push the content inward: content at the top with a 20
  // pixel margin starts at -20, is moved to 0, and the content ends up at 20.
  Y = clamp_to_span(Y, OH, T, H);
  // A parked tab's outer margin may lie beyond the screen edge.
  if (!out.parked) X = clamp_to_span(X, OW, L, W);
  out.outer = {round_px(X), round_px(Y), round_px(OW), round_px(OH)};
  return out;
}

UnparkTarget compute_unpark_target(const AppSettings& st, const WorkArea& work) {
  const Margins m = read_decor_margins(st.decor_margins);
  const double s = work.scale;
  const double L = work.left, T = work.top, W = work.width, H = work.height;
  const double hf = focus_content_height(st.focus_h, work);
  const double w = kFocusWidth * s;
  const std::string& side = is_side_edge(st.parked_edge) ? st.parked_edge : st.dock;
  double y = st.pos_y >= 0 ? st.pos_y * s : T + (H - hf) / 2;
  // Clamped by the full height, not the tab's: in a 1040 high area, a tab stored at 600 can stay
  // there, but a 620 high widget moves up to 420.
  y = clamp_to_span(y, hf, T, H);
  const double X = side == "left" ? L - m.left * s : L + W - w - m.right * s;
  const double Y = y - m.top * s;
  const double OW = w + (m.left + m.right) * s;
  const double OH = hf + (m.top + m.bottom) * s;
  return {{round_px(X), round_px(Y), round_px(OW), round_px(OH)}, focus_size_limits(m, s)};
}

bool rects_within(const PxRect& a, const PxRect& b, std::int32_t tolerance) {
  // The 64-bit parameters widen the values before subtraction, so distant coordinates cannot
  // overflow.
  auto near = [&](std::int64_t p, std::int64_t q) { return std::llabs(p - q) <= tolerance; };
  return near(a.x, b.x) && near(a.y, b.y) && near(a.width, b.width) && near(a.height, b.height);
}

bool pointer_near(const PxRect& outer, std::int32_t reach, PxPoint pointer) {
  const std::int64_t px = pointer.x, py = pointer.y;
  // Both ends are inclusive here, unlike the half-open test in pointer_over.
  return px >= std::int64_t{outer.x} - reach && px <= std::int64_t{outer.x} + outer.width + reach &&
         py >= std::int64_t{outer.y} - reach && py <= std::int64_t{outer.y} + outer.height + reach;
}

bool pointer_over(const PxRect& outer, PxPoint pointer) {
  const std::int64_t px = pointer.x, py = pointer.y;
  // The far edges are excluded: x 100 with width 14 covers 100 to 113.
  return px >= outer.x && px < std::int64_t{outer.x} + outer.width && py >= outer.y &&
         py < std::int64_t{outer.y} + outer.height;
}

bool pointer_over_or_beside(const PxRect& outer, Side side, const WorkArea& work, PxPoint pointer) {
  const std::int64_t px = pointer.x, py = pointer.y;
  if (py < outer.y || py >= std::int64_t{outer.y} + outer.height) return false;
  const std::int64_t left = outer.x, right = std::int64_t{outer.x} + outer.width;
  // Taking the smaller left edge covers a window held short of the screen edge as well as one
  // reaching past it.
  if (side == Side::Left) return px < right && px >= std::min<std::int64_t>(left, work.left);
  return px >= left && px < std::max<std::int64_t>(right, std::int64_t{work.left} + work.width);
}

bool pointer_in_hover_zone(const PxRect& outer, const Margins& m, double scale, Side side, PxPoint pointer) {
  const std::int64_t t = round_px(m.top * scale), r = round_px(m.right * scale);
  const std::int64_t b = round_px(m.bottom * scale), l = round_px(m.left * scale);
  // The margins are taken off first, so the zone surrounds the visible content, not the outer
  // rectangle.
  const std::int64_t cl = std::int64_t{outer.x} + l;
  const std::int64_t cr = std::int64_t{outer.x} + outer.width - r;
  const std::int64_t ct = std::int64_t{outer.y} + t;
  const std::int64_t cb = std::int64_t{outer.y} + outer.height - b;
  const std::int64_t px = pointer.x, py = pointer.y;
  if (py < ct - 49 || py > cb + 49) return false;
  // Content from 0 to 14 on the left edge accepts x from -2 to 22, ends included.
  if (side == Side::Left) return px >= cl - 2 && px <= cr + 8;
  return px >= cl - 8 && px <= cr + 2;
}

}  // namespace vq::widget
