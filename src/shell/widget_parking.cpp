#include "shell/widget_parking.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shell/widget_slide.hpp"

namespace vq::widget {

namespace {

template <class T>
bool has_action(const Actions& actions) {
  return std::any_of(actions.begin(), actions.end(),
                     [](const WidgetAction& a) { return std::holds_alternative<T>(a); });
}

void append(Actions& out, Actions more) {
  out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

void unminimize_and_focus(Actions& out, const WidgetFacts& f) {
  if (f.window.minimized && !has_action<act::Unminimize>(out)) out.push_back(act::Unminimize{});
  out.push_back(act::FocusWindow{});
}

}  // namespace

// Every layout and unpark takes over from whatever slide still runs.
std::uint64_t WidgetParking::begin_placement() {
  animating_ = false;
  slide_.reset();
  return ++dock_generation_;
}

void WidgetParking::place(Actions& out, Clock::time_point now, PxRect outer) {
  outer.width = std::max(outer.width, std::int32_t{1});
  outer.height = std::max(outer.height, std::int32_t{1});
  own_moves_.record(now, outer.position());
  meant_ = outer;
  out.push_back(act::PlaceWindow{outer});
}

void WidgetParking::set_docked(Actions& out, bool parked) {
  if (docked_ == parked) return;
  docked_ = parked;
  out.push_back(act::EmitDock{parked});
  if (parked) start_hover_watch(out);
}

// The pages hear {"hidden": false} at the end of every unpark, docked or not.
void WidgetParking::mark_undocked(Actions& out, const SizeLimits& limits) {
  out.push_back(act::SetSizeLimits{limits});
  docked_ = false;
  out.push_back(act::EmitDock{false});
}

void WidgetParking::start_hover_watch(Actions& out) {
  if (hover_watch_running_) return;
  hover_watch_running_ = true;
  hover_failures_ = 0;
  out.push_back(act::StartHoverWatch{});
}

void WidgetParking::start_slide(Actions& out, SlideKind kind, Clock::time_point now, PxRect from, PxRect to,
                                SizeLimits limits_after, bool by_hover) {
  // The window's current place is ours too: a late drop report of it is no drag.
  own_moves_.record(now, from.position());
  animating_ = true;
  meant_ = to;
  slide_ = Slide{kind, dock_generation_, from, to, now, 1, limits_after, by_hover};
  out.push_back(act::StartSlide{dock_generation_});
}

Actions WidgetParking::layout(const WidgetFacts& f) {
  Actions out;
  if (!f.window.exists) return out;
  if (f.window.minimized) out.push_back(act::Unminimize{});
  begin_placement();

  std::optional<PxPoint> position;
  if (f.window.outer) position = f.window.outer->position();
  const MainLayout plan =
      compute_main_layout(f.settings, f.mode, f.dock_side, f.place_work.value_or(f.work), f.window.maximized, position);
  margins_ = plan.margins;
  if (plan.unmaximize) out.push_back(act::Unmaximize{});
  // A tab is far below the focus-mode minimum size; lift the limits for it.
  out.push_back(act::SetSizeLimits{plan.parked ? SizeLimits{} : plan.limits});
  if (plan.leave_maximized) {
    meant_.reset();
    set_docked(out, false);
    return out;
  }
  if (plan.parked) parked_side_ = plan.side;

  if (plan.parked && !docked_ && f.window.visible) {
    // The pointer is likely still over the widget: do not pop it straight out.
    hover_suppressed_ = true;
    if (!f.window.outer) {
      place(out, f.now, plan.outer);
      set_docked(out, true);
    } else if (rects_within(*f.window.outer, plan.outer, kAlreadyThereTolerance)) {
      meant_ = plan.outer;
      set_docked(out, true);
    } else {
      start_slide(out, SlideKind::Park, f.now, *f.window.outer, plan.outer, SizeLimits{});
    }
    return out;
  }
  place(out, f.now, plan.outer);
  if (plan.parked) hover_suppressed_ = true;
  set_docked(out, plan.parked);
  return out;
}

UnparkResult WidgetParking::unpark(const WidgetFacts& f) { return unpark(f, false); }

UnparkResult WidgetParking::unpark(const WidgetFacts& f, bool by_hover) {
  UnparkResult r;
  if (is_expanded_mode(f.mode) || !f.window.exists) return r;
  const UnparkTarget target = compute_unpark_target(f.settings, f.work);
  if (docked_) {
    set_docked(r.actions, false);
    begin_placement();
    if (!f.window.outer) {
      place(r.actions, f.now, target.outer);
      mark_undocked(r.actions, target.limits);
    } else if (rects_within(*f.window.outer, target.outer, kAlreadyThereTolerance)) {
      meant_ = target.outer;
      mark_undocked(r.actions, target.limits);
      if (by_hover) r.actions.push_back(act::CheckPointerLeft{});
    } else {
      start_slide(r.actions, SlideKind::Unpark, f.now, *f.window.outer, target.outer, target.limits, by_hover);
    }
  } else {
    begin_placement();
    place(r.actions, f.now, target.outer);
    mark_undocked(r.actions, target.limits);
  }
  r.unparked = true;
  return r;
}

UnparkResult WidgetParking::hover_expand(const WidgetFacts& f) {
  if (hover_suppressed_) return {};
  // The page and the host's hover watch both report a hover: the second report
  // leaves the slide it began running, to look at the pointer at its end.
  if (slide_ && slide_->kind == SlideKind::Unpark && slide_->by_hover) return {};
  return unpark(f, true);
}

Actions WidgetParking::show(const WidgetFacts& f) {
  if (!f.window.exists) return {};
  if (docked_) return undock_and_show(f);
  Actions out;
  if (!f.window.visible) {
    out = layout(f);
    out.push_back(act::ShowWindow{});
  }
  unminimize_and_focus(out, f);
  return out;
}

Actions WidgetParking::undock_and_show(const WidgetFacts& f) {
  Actions out = unpark(f).actions;
  if (!f.window.exists) return out;
  if (!f.window.visible) out.push_back(act::ShowWindow{});
  out.push_back(act::FocusWindow{});
  return out;
}

Actions WidgetParking::reveal(const WidgetFacts& f) {
  if (!f.window.exists) return {};
  Actions out{act::SetHold{true}};
  bool placed = false;
  if (docked_) {
    UnparkResult r = unpark(f);
    append(out, std::move(r.actions));
    placed = r.unparked;
    if (docked_) {  // refused, e.g. outside focus mode
      append(out, layout(f));
      placed = true;
    }
  }
  if (!f.window.visible) {
    // A fresh layout after a successful unpark would park the widget again
    // and show the user a tab instead of the widget.
    if (!docked_ && !placed) append(out, layout(f));
    out.push_back(act::ShowWindow{});
  }
  unminimize_and_focus(out, f);
  out.push_back(act::ReleaseHoldLater{});
  return out;
}

Actions WidgetParking::reapply(const WidgetFacts& f) {
  Actions out;
  if (!f.window.exists || f.window.visible) return out;
  out.push_back(act::ShowWindow{});
  if (docked_) start_hover_watch(out);
  return out;
}

Actions WidgetParking::pointer_report(bool inside, const WidgetFacts& f) {
  pointer_inside_ = inside;
  if (!inside) leave_watch_ = false;  // the leave is known; its check decides
  if (inside) {
    hover_suppressed_ = false;
    ++hover_generation_;  // a waiting leave check now does nothing
    // The page's word can come after the pointer has gone, and its leave may
    // never come: the pointer itself is watched until it leaves.
    if (leave_watch_ || !f.window.exists || is_expanded_mode(f.mode) || !may_repark(f)) return {};
    leave_watch_ = true;
    return {act::StartLeaveWatch{}};
  }
  if (!f.window.exists || f.window.focused || f.hold) return {};
  if (is_expanded_mode(f.mode) || docked_) return {};
  return {act::StartLeaveCheck{++hover_generation_}};
}

bool WidgetParking::may_repark(const WidgetFacts& f) const {
  return is_side_edge(f.settings.parked_edge) && !f.settings.locked && !docked_;
}

// The window read now may be mid-slide, held short of its edge by the window
// manager or mid-remap: the place meant for it counts too, and so does the
// screen's edge beside it, where a pointer pushed against the edge rests.
bool WidgetParking::pointer_rests_on(PxPoint pointer, const WidgetFacts& f) const {
  const bool at_side = is_side_edge(f.settings.parked_edge);
  const Side side = f.settings.parked_edge == "left" ? Side::Left : Side::Right;
  auto on = [&](const PxRect& r) {
    return at_side ? pointer_over_or_beside(r, side, f.work, pointer) : pointer_over(r, pointer);
  };
  return (meant_ && on(*meant_)) || (f.window.outer && on(*f.window.outer));
}

Actions WidgetParking::watch_for_leave() {
  if (leave_watch_) return {};
  leave_watch_ = true;
  return {act::StartLeaveWatch{}};
}

Actions WidgetParking::leave_check(std::uint64_t generation, const WidgetFacts& f) {
  if (generation != hover_generation_) return {};
  if (!f.window.exists || f.window.focused || f.hold || is_expanded_mode(f.mode)) return {};
  if (!may_repark(f) || dragging_) return {};
  if (f.pointer && pointer_rests_on(*f.pointer, f)) return watch_for_leave();
  return layout(f);
}

Actions WidgetParking::hover_slide_ended(std::optional<PxPoint> pointer, const WidgetFacts& f) {
  if (!pointer || (!meant_ && !f.window.outer)) return {};
  if (!pointer_rests_on(*pointer, f)) return pointer_report(false, f);
  return watch_for_leave();
}

LeaveWatchTick WidgetParking::leave_watch_tick(std::optional<PxPoint> pointer, const WidgetFacts& f) {
  // Judged once the slide is over, and after the drop of a drag.
  if (leave_watch_ && (animating_ || dragging_)) return {{}, true};
  // Parked again, expanded or gone: nothing left to watch for.
  if (!leave_watch_ || docked_ || !f.window.exists || (!meant_ && !f.window.outer) || is_expanded_mode(f.mode)) {
    leave_watch_ = false;
    return {};
  }
  if (!pointer || pointer_rests_on(*pointer, f)) return {{}, true};
  return {pointer_report(false, f), false};
}

Actions WidgetParking::focus_lost(const WidgetFacts& f) {
  if (f.hold || modal_open_ || pointer_inside_ || dragging_) return {};
  // In expanded mode this only re-applies the expanded layout.
  if (!may_repark(f)) return {};
  // A remap can take the focus away while the pointer stays on the widget.
  if (!is_expanded_mode(f.mode) && f.pointer && pointer_rests_on(*f.pointer, f)) return watch_for_leave();
  return layout(f);
}

Actions WidgetParking::pointer_entered() {
  Actions out;
  if (docked_) start_hover_watch(out);
  return out;
}

HoverTick WidgetParking::hover_tick(const HoverFacts& h) {
  if (!docked_ || !h.visible) {
    hover_watch_running_ = false;
    return HoverTick::Stop;
  }
  if (!h.outer) {
    // The watch would end here and be restarted at once while still parked.
    if (++hover_failures_ > kHoverReadFailures) hover_failures_ = 0;
    return HoverTick::Continue;
  }
  hover_failures_ = 0;
  if (!h.pointer) return HoverTick::Continue;
  // The tab's own place: the window manager may hold it short of the edge
  // until it is mapped there again.
  const PxRect tab = meant_.value_or(*h.outer);
  if (pointer_in_hover_zone(tab, margins_, h.scale, parked_side_, *h.pointer)) {
    // A suppressed tab would refuse anyway; spare the caller reading the facts.
    return hover_suppressed_ ? HoverTick::Continue : HoverTick::Expand;
  }
  hover_suppressed_ = false;
  if (!pointer_near(tab, kHoverNear, *h.pointer) && !pointer_near(*h.outer, kHoverNear, *h.pointer)) {
    hover_watch_running_ = false;
    return HoverTick::Away;
  }
  return HoverTick::Continue;
}

SlideTick WidgetParking::slide_frame(std::uint64_t generation, Clock::time_point now,
                                     std::optional<PxRect> current_outer) {
  SlideTick tick;
  if (!slide_ || slide_->generation != generation || dock_generation_ != generation) return tick;
  Slide& s = *slide_;
  if (s.next_frame <= kSlideFrames) {
    const Clock::time_point due = slide_frame_due(s.start, s.next_frame);
    if (now < due) {
      tick.next_at = due;
      return tick;
    }
    const PxRect rect = slide_frame_rect(s.from, s.to, s.next_frame);
    own_moves_.record(now, rect.position());
    tick.actions.push_back(act::PlaceWindow{rect});
    ++s.next_frame;
    // After the last frame the final check runs as soon as the window has moved.
    tick.next_at = s.next_frame <= kSlideFrames ? slide_frame_due(s.start, s.next_frame) : now;
    return tick;
  }

  const Slide done = s;
  slide_.reset();
  // The platform may have clamped the last frame.
  if (current_outer && !rects_within(*current_outer, done.to, kSlideFinalTolerance)) place(tick.actions, now, done.to);
  animating_ = false;
  if (done.kind == SlideKind::Park) {
    set_docked(tick.actions, true);
  } else {
    mark_undocked(tick.actions, done.limits_after);
    if (done.by_hover) tick.actions.push_back(act::CheckPointerLeft{});
  }
  return tick;
}

void WidgetParking::drag_started() {
  dragging_ = true;
  if (!slide_) return;
  // Its frames and its end would put the window back under the user's hand.
  slide_cut_by_drag_ = true;
  begin_placement();
}

Actions WidgetParking::drag_ended(std::optional<PxPointF> outer_position, const WidgetFacts& f) {
  dragging_ = false;
  Actions out = drop(outer_position, f);
  // A slide cut short left the window between two sizes, its limits lifted.
  if (std::exchange(slide_cut_by_drag_, false) && !has_action<act::RunLayout>(out)) out.push_back(act::RunLayout{});
  return out;
}

Actions WidgetParking::drop(std::optional<PxPointF> outer_position, const WidgetFacts& f) {
  // An unreadable drop position says nothing about where the user left it.
  if (!outer_position || !std::isfinite(outer_position->x) || !std::isfinite(outer_position->y)) return {};
  const double x = outer_position->x, y = outer_position->y;
  if (docked_) return {};
  if (own_moves_.is_own(f.now, x, y)) return {};
  if (!f.window.exists || is_expanded_mode(f.mode) || f.settings.locked) return {};

  SnapInput in;
  in.x = x;
  in.y = y;
  in.work = f.work;
  in.margins = read_decor_margins(f.settings.decor_margins);
  if (f.window.outer) in.outer_height = f.window.outer->height;
  in.stored_pos_y = f.settings.pos_y;
  const SnapDecision decision = decide_snap(in);
  Actions out{act::SaveSettings{decision.patch()}};
  if (decision.park) out.push_back(act::RunLayout{});
  return out;
}

std::optional<SizeSave> WidgetParking::window_resized(std::string_view mode, bool maximized,
                                                      std::optional<PxSize> inner, double scale) const {
  if (animating_ || docked_ || maximized || !inner) return std::nullopt;
  return size_save_for(mode, *inner, scale, margins_);
}

}  // namespace vq::widget
