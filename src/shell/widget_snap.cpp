/*
 * Decides what becomes of the widget after a drag or a resize, computing in physical pixels and
 * handing back logical values to store. DragEndWatch tells when a drag is over. From the drop
 * position decide_snap either parks the widget at a side or takes the place to remember from
 * free_content_position. size_save_for picks the resizes worth keeping, and size_patch turns one
 * into settings keys.
 */
#include "shell/widget_snap.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace vq::widget {

namespace {

// Physical content height of a focus-mode window of this outer height.
double content_height(std::optional<std::int32_t> outer_height, const Margins& m, double s) {
  if (!outer_height) return kFocusDefaultHeight * s;
  // At scale 1.5 with margins of 10 above and below, an outer height of 700 gives 670, while 600
  // gives 570 and is raised to 630 (420 * 1.5).
  return std::max(*outer_height - (m.top + m.bottom) * s, kFocusMinHeight * s);
}

}  // namespace

LogicalPoint free_content_position(double outer_x, double outer_y, const WorkArea& work, const Margins& m,
                                   std::optional<std::int32_t> outer_height) {
  const double s = work.scale;
  const double h = content_height(outer_height, m, s);
  const double cx = clamp_to_span(outer_x + m.left * s, kFocusWidth * s, work.left, work.width);
  const double cy = clamp_to_span(outer_y + m.top * s, h, work.top, work.height);
  return {cx / s, cy / s};
}

Json SnapDecision::patch() const {
  Json out = Json::object();
  out["parked_edge"] = parked_edge;
  out["pos_x"] = json_number(pos_x);
  out["pos_y"] = json_number(pos_y);
  return out;
}

SnapDecision decide_snap(const SnapInput& in) {
  const double s = in.work.scale;
  const double L = in.work.left, T = in.work.top, W = in.work.width, H = in.work.height;
  const double cx = in.x + in.margins.left * s;
  const double cy = in.y + in.margins.top * s;

  const char* edge = nullptr;
  // The distance is measured from the content, not the outer frame. At scale 1.5 it is 36 pixels,
  // so with L = 0 a content edge at 30 parks and one at 40 does not.
  if (cx - L <= kSnapDistance * s) {
    edge = "left";
  } else if ((L + W) - (cx + kFocusWidth * s) <= kSnapDistance * s) {
    edge = "right";
  }

  SnapDecision out;
  if (edge) {
    const double tab_h = (in.margins.any() ? kTabHeightDecorated : kTabHeight) * s;
    // A drop above the work area keeps the tab's old height on the screen.
    double y = cy >= T ? cy : (in.stored_pos_y >= 0 ? in.stored_pos_y * s : T);
    y = clamp_to_span(y, tab_h, T, H);
    out.park = true;
    out.parked_edge = edge;
    out.pos_x = -1;
    out.pos_y = y / s;
    return out;
  }
  const LogicalPoint p = free_content_position(in.x, in.y, in.work, in.margins, in.outer_height);
  out.parked_edge = "none";
  out.pos_x = p.x;
  out.pos_y = p.y;
  return out;
}

bool DragEndWatch::poll(std::optional<PxPoint> position, bool left_button_down) {
  ++polls_;
  // Counts repeats, not polls: positions A, B, B, B give 0, 0, 1, 2. Two unreadable positions
  // compare equal and count as a repeat; any_ keeps the first poll from matching the initial empty
  // last_.
  stable_ = (any_ && last_ == position) ? stable_ + 1 : 0;
  any_ = true;
  last_ = position;
  if (stable_ >= 2 && !left_button_down) return true;
  // With a poll every 200 ms, the watch gives up after about 60 s.
  return polls_ >= kMaxPolls;
}

std::string drag_end_log_line(std::optional<PxPoint> position) {
  const PxPoint p = position.value_or(PxPoint{-1, -1});
  return fmt::format("[dock-dbg] drag ended at ({},{})", p.x, p.y);
}

std::optional<SizeSave> size_save_for(std::string_view mode, PxSize inner, double scale, const Margins& m) {
  const double w = inner.width / scale - m.left - m.right;
  const double h = inner.height / scale - m.top - m.bottom;
  // Written as negations so that a NaN is refused too; a plain w <= 0 test would let it through.
  if (!(w > 0) || !(h > 0)) return std::nullopt;
  if (is_expanded_mode(mode)) return SizeSave{"exp", w, h};
  if (std::abs(w - kFocusWidth) <= kFocusWidthTolerance) return SizeSave{"focus", w, h};
  return std::nullopt;
}

Json size_patch(std::string_view kind, double width, double height) {
  Json out = Json::object();
  if (kind == "exp") {
    out["exp_w"] = json_number(width);
    out["exp_h"] = json_number(height);
  } else {
    out["focus_h"] = json_number(height);
  }
  return out;
}

}  // namespace vq::widget
