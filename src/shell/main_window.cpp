#include "shell/main_window.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

#include "app/app.hpp"
#include "app/event_names.hpp"
#include "base/log.hpp"
#include "settings/settings_store.hpp"
#include "shell/shell_state.hpp"

namespace vq {
namespace {

using widget::Actions;
using widget::PxPoint;
using widget::PxRect;

widget::WidgetRuntime& runtime(App& app) { return shell_state(app).widget; }

platform::Point center_of(const PxRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

widget::WorkArea work_area_at(App& app, platform::Point point) {
  platform::Monitor m = app.platform().monitor_at(point);
  if (m.work_area.width <= 0 || m.work_area.height <= 0) return widget::kFallbackWorkArea;
  // Toolkit coordinates are already scaled.
  return widget::WorkArea{m.work_area.x, m.work_area.y, m.work_area.width, m.work_area.height, 1.0};
}

std::optional<PxRect> outer_of(const platform::WindowState& s) {
  if (s.outer_size.width <= 0 || s.outer_size.height <= 0) return std::nullopt;
  return PxRect{s.position.x, s.position.y, s.outer_size.width, s.outer_size.height};
}

widget::WidgetFacts read_facts(App& app) {
  widget::WidgetFacts f;
  ShellState& st = shell_state(app);
  f.now = app.platform().now();
  f.mode = st.mode.get();
  f.dock_side = st.dock.get();
  f.settings = app.state().with_db([](Database& db) { return load_settings(db); });
  f.hold = st.hold.load();
  const platform::Point at = app.platform().pointer().position;
  f.pointer = PxPoint{at.x, at.y};
  auto ws = app.platform().window_state(kMainWindowLabel);
  if (!ws) {
    f.window.exists = false;
    return f;
  }
  f.window.visible = ws->visible;
  f.window.focused = ws->focused;
  f.window.minimized = ws->minimized;
  f.window.maximized = ws->maximized;
  f.window.outer = outer_of(*ws);
  f.work =
      work_area_at(app, f.window.outer ? center_of(*f.window.outer) : platform::Point{ws->position.x, ws->position.y});
  if (auto saved = widget::saved_place_centre(f.settings, f.mode))
    f.place_work = work_area_at(app, {saved->x, saved->y});
  return f;
}

void carry_out(App& app, const Actions& actions);

void log_failure(const char* what, const Status& s) {
  if (!s) log_line(fmt::format("[window] {}: {}", what, s.error()));
}

std::optional<platform::Size> to_size(const std::optional<widget::PxSize>& s) {
  if (!s) return std::nullopt;
  return platform::Size{s->width, s->height};
}

constexpr std::chrono::milliseconds kPlaceCheckGap{250};
// How long the window manager and the toolkit may still answer a placement.
constexpr int kPlaceChecks = 12;
constexpr int kPlaceRetries = 4;
// Farther than a window manager's title bar from its place, a tab was moved by someone else.
constexpr std::int32_t kEdgeHoldReach = 64;

void place_window(App& app, const PxRect& outer) {
  auto& pf = app.platform();
  log_failure("resize", pf.resize_window(kMainWindowLabel, {outer.width, outer.height}));
  log_failure("move", pf.move_window(kMainWindowLabel, {outer.x, outer.y}));
}

// Sends the wanted place again, a few times at most per placement.
void place_again(App& app, const PxRect& want) {
  auto& r = runtime(app);
  if (r.place_retries <= 0) return;
  --r.place_retries;
  place_window(app, want);
}

struct PlacementWatch {
  std::uint64_t serial = 0;
  int checks = 0;
  std::optional<PxPoint> held;  // where a tab was held short of its edge
  bool remapped = false;
};

// A window manager that keeps part of every window on the screen when the
// program moves it holds a tab short of its edge, by less than a title bar.
// Held at the same place twice, the tab is mapped again at its place, which
// such a window manager takes at a map. False when `now` is no such hold.
bool tab_held_short(App& app, PlacementWatch& w, const PxRect& now, const PxRect& want) {
  auto near = [](std::int32_t a, std::int32_t b) { return std::abs(a - b) <= 1; };
  if (!runtime(app).parking.docked() || !near(now.y, want.y) || std::abs(now.x - want.x) > kEdgeHoldReach ||
      !near(now.width, want.width) || !near(now.height, want.height))
    return false;
  if (w.held != now.position() || w.remapped) {
    w.held = now.position();
    place_again(app, want);
    return true;
  }
  w.remapped = true;
  log_line(fmt::format("[window] the tab is held at ({},{}); mapped again at ({},{})", now.x, now.y, want.x, want.y));
  log_failure("remap", app.platform().remap_window_at(kMainWindowLabel, {want.x, want.y}));
  return true;
}

// Watches "main" for a while after a placement and sizes it again whenever it
// holds the old size fitted into the new limits: the limits can reach the
// window manager before our resize, which it then answers with that size, and
// the toolkit may ask for it again even after our own size has arrived. A
// window that has not moved yet is still waiting for its answer; any other
// size or place came from someone else (the user) and ends the watch.
bool placement_check(App& app, PlacementWatch& w) {
  auto& r = runtime(app);
  if (r.place_serial != w.serial || !r.placed || !r.placed_from || r.parking.animating()) return false;
  auto ws = app.platform().window_state(kMainWindowLabel);
  if (!ws || ws->maximized) return false;
  auto now_outer = outer_of(*ws);
  if (!now_outer) return false;
  const bool more = ++w.checks < kPlaceChecks;
  const PxRect& want = *r.placed;
  const PxRect& before = *r.placed_from;
  const widget::PxSize imposed = widget::fit_to_limits({before.width, before.height}, r.limits);
  auto near = [](std::int32_t a, std::int32_t b) { return std::abs(a - b) <= 1; };
  // A tab touches its edge: one pixel short, the pointer at the screen's edge
  // is off it. A slide's last place lost on a busy machine leaves it there.
  const std::int32_t reach = r.parking.docked() ? 0 : 1;
  auto at_place = [reach](std::int32_t a, std::int32_t b) { return std::abs(a - b) <= reach; };
  if (!at_place(now_outer->x, want.x) || !at_place(now_outer->y, want.y)) {
    if (tab_held_short(app, w, *now_outer, want)) return more;
    // Still where it was, or at an earlier place of ours: the answer has not
    // come yet, or the toolkit sent our last size with the place it knew
    // before our move (a slide's end on a busy machine). Sent again at once,
    // while those places are still remembered; any other place is someone
    // else's.
    const bool ours = widget::rects_within(*now_outer, before, 1) ||
                      r.parking.own_moves().is_own(app.platform().now(), now_outer->x, now_outer->y);
    if (!ours) return false;
    place_again(app, want);
    return more;
  }
  if (widget::rects_within(*now_outer, before, 1)) return more;
  if (near(now_outer->width, want.width) && near(now_outer->height, want.height)) return more;
  if (!near(now_outer->width, imposed.width) || !near(now_outer->height, imposed.height)) return false;
  if (r.place_retries <= 0) return false;
  place_again(app, want);
  return more;
}

void watch_placement(App& app, std::uint64_t serial) {
  app.platform().start_timer(kPlaceCheckGap, [&app, w = PlacementWatch{serial, 0, std::nullopt, false}]() mutable {
    return placement_check(app, w);
  });
}

void place_and_check(App& app, const PxRect& outer) {
  auto& rt = runtime(app);
  rt.placed_from.reset();
  if (auto ws = app.platform().window_state(kMainWindowLabel)) rt.placed_from = outer_of(*ws);
  place_window(app, outer);
  rt.placed = outer;
  rt.place_retries = kPlaceRetries;
  watch_placement(app, ++rt.place_serial);
}

void run_slide(App& app, std::uint64_t generation) {
  auto& rt = runtime(app);
  if (rt.slide_timer) {
    app.platform().cancel_timer(*rt.slide_timer);
    rt.slide_timer.reset();
  }
  std::optional<PxRect> outer;
  if (auto ws = app.platform().window_state(kMainWindowLabel)) outer = outer_of(*ws);
  auto now = app.platform().now();
  widget::SlideTick tick = rt.parking.slide_frame(generation, now, outer);
  carry_out(app, tick.actions);
  if (!tick.next_at) return;
  auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*tick.next_at - now);
  rt.slide_timer = app.platform().start_timer(std::max(wait, std::chrono::milliseconds(0)), [&app, generation] {
    runtime(app).slide_timer.reset();
    run_slide(app, generation);
    return false;
  });
}

bool hover_watch_tick(App& app) {
  auto& rt = runtime(app);
  widget::HoverFacts h;
  if (auto ws = app.platform().window_state(kMainWindowLabel)) {
    h.visible = ws->visible;
    h.outer = outer_of(*ws);
  }
  platform::PointerState p = app.platform().pointer();
  h.pointer = PxPoint{p.position.x, p.position.y};
  switch (rt.parking.hover_tick(h)) {
    case widget::HoverTick::Continue:
      return true;
    case widget::HoverTick::Expand:
      carry_out(app, rt.parking.hover_expand(read_facts(app)).actions);
      return true;
    case widget::HoverTick::Stop:
    case widget::HoverTick::Away:
      break;
  }
  rt.hover_timer.reset();
  return false;
}

void start_hover_watch(App& app) {
  auto& rt = runtime(app);
  if (rt.hover_timer) app.platform().cancel_timer(*rt.hover_timer);
  rt.hover_timer = app.platform().start_timer(widget::kHoverPoll, [&app] { return hover_watch_tick(app); });
}

void start_leave_watch(App& app) {
  auto& rt = runtime(app);
  if (rt.leave_timer) app.platform().cancel_timer(*rt.leave_timer);
  rt.leave_timer = app.platform().start_timer(widget::kHoverPoll, [&app] {
    auto& r = runtime(app);
    const platform::Point at = app.platform().pointer().position;
    widget::LeaveWatchTick tick = r.parking.leave_watch_tick(PxPoint{at.x, at.y}, read_facts(app));
    if (!tick.keep) r.leave_timer.reset();
    carry_out(app, tick.actions);
    return tick.keep;
  });
}

void carry_out_one(App& app, const widget::WidgetAction& action) {
  auto& pf = app.platform();
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, widget::act::PlaceWindow>) {
          place_and_check(app, a.outer);
        } else if constexpr (std::is_same_v<A, widget::act::SetSizeLimits>) {
          runtime(app).limits = a.limits;
          log_failure("size limits",
                      pf.set_size_limits(kMainWindowLabel, to_size(a.limits.min), to_size(a.limits.max)));
        } else if constexpr (std::is_same_v<A, widget::act::Unmaximize>) {
          log_failure("unmaximize", pf.unmaximize_window(kMainWindowLabel));
        } else if constexpr (std::is_same_v<A, widget::act::Unminimize>) {
          log_failure("unminimize", pf.unminimize_window(kMainWindowLabel));
        } else if constexpr (std::is_same_v<A, widget::act::ShowWindow>) {
          runtime(app).closed_by_user = false;
          log_failure("show", pf.show_window(kMainWindowLabel));
        } else if constexpr (std::is_same_v<A, widget::act::FocusWindow>) {
          log_failure("focus", pf.focus_window(kMainWindowLabel));
        } else if constexpr (std::is_same_v<A, widget::act::EmitDock>) {
          app.emit(events::kWinDock, Json{{"hidden", a.hidden}});
        } else if constexpr (std::is_same_v<A, widget::act::StartHoverWatch>) {
          start_hover_watch(app);
        } else if constexpr (std::is_same_v<A, widget::act::StartSlide>) {
          run_slide(app, a.generation);
        } else if constexpr (std::is_same_v<A, widget::act::StartLeaveCheck>) {
          std::uint64_t g = a.generation;
          pf.start_timer(widget::kLeaveDelay, [&app, g] {
            carry_out(app, runtime(app).parking.leave_check(g, read_facts(app)));
            return false;
          });
        } else if constexpr (std::is_same_v<A, widget::act::CheckPointerLeft>) {
          const platform::Point at = pf.pointer().position;
          carry_out(app, runtime(app).parking.hover_slide_ended(PxPoint{at.x, at.y}, read_facts(app)));
        } else if constexpr (std::is_same_v<A, widget::act::StartLeaveWatch>) {
          start_leave_watch(app);
        } else if constexpr (std::is_same_v<A, widget::act::SetHold>) {
          shell_state(app).hold = a.on;
        } else if constexpr (std::is_same_v<A, widget::act::ReleaseHoldLater>) {
          pf.start_timer(widget::kRevealHold, [&app] {
            shell_state(app).hold = false;
            return false;
          });
        } else if constexpr (std::is_same_v<A, widget::act::SaveSettings>) {
          app.state().with_db([&](Database& db) { (void)write_settings_patch(db, a.patch); });
        } else if constexpr (std::is_same_v<A, widget::act::RunLayout>) {
          carry_out(app, runtime(app).parking.layout(read_facts(app)));
        }
      },
      action);
}

void carry_out(App& app, const Actions& actions) {
  for (const auto& a : actions) carry_out_one(app, a);
}

// Stores the newest queued size each period; ends after a period without one.
bool size_save_tick(App& app) {
  auto& rt = runtime(app);
  auto size = std::exchange(rt.pending_size, std::nullopt);
  if (!size) {
    rt.size_timer.reset();
    return false;
  }
  Json patch = widget::size_patch(size->kind, size->width, size->height);
  app.state().with_db([&](Database& db) { (void)write_settings_patch(db, patch); });
  return true;
}

void queue_size_save(App& app) {
  auto ws = app.platform().window_state(kMainWindowLabel);
  if (!ws) return;
  auto& rt = runtime(app);
  auto save = rt.parking.window_resized(shell_state(app).mode.get(), ws->maximized,
                                        widget::PxSize{ws->size.width, ws->size.height}, 1.0);
  if (!save) return;
  rt.pending_size = *save;
  if (!rt.size_timer)
    rt.size_timer = app.platform().start_timer(std::chrono::milliseconds(400), [&app] { return size_save_tick(app); });
}

bool drag_watch_tick(App& app) {
  auto& rt = runtime(app);
  if (!rt.drag) {
    rt.drag_timer.reset();
    return false;
  }
  std::optional<PxPoint> position;
  if (auto ws = app.platform().window_state(kMainWindowLabel)) position = PxPoint{ws->position.x, ws->position.y};
  if (!rt.drag->poll(position, app.platform().pointer().left_down)) return true;
  std::optional<PxPoint> last = rt.drag->last_position();
  rt.drag.reset();
  rt.drag_timer.reset();
  log_line(widget::drag_end_log_line(last));
  // An unreadable final position stays unreadable: the widget keeps its place.
  std::optional<widget::PxPointF> at;
  if (last) at = widget::PxPointF{static_cast<double>(last->x), static_cast<double>(last->y)};
  carry_out(app, rt.parking.drag_ended(at, read_facts(app)));
  return false;
}

}  // namespace

void apply_main_window_layout(App& app) { carry_out(app, runtime(app).parking.layout(read_facts(app))); }

void apply_mode(App& app, std::string mode) {
  shell_state(app).mode.set(mode);
  apply_main_window_layout(app);
  app.emit(events::kModeChanged, Json(mode));
}

void show_main_window(App& app) { carry_out(app, runtime(app).parking.show(read_facts(app))); }

void reveal_main_window(App& app) { carry_out(app, runtime(app).parking.reveal(read_facts(app))); }

void undock_main_window(App& app) { carry_out(app, runtime(app).parking.undock_and_show(read_facts(app))); }

void reapply_window_state(App& app, std::string_view label) {
  // A widget the user has closed stays hidden until something calls it up,
  // also when the start-up check comes after the close.
  if (label != kMainWindowLabel || runtime(app).closed_by_user) return;
  carry_out(app, runtime(app).parking.reapply(read_facts(app)));
}

void main_window_pointer_report(App& app, bool inside) {
  carry_out(app, runtime(app).parking.pointer_report(inside, read_facts(app)));
}

void main_window_hover_expand(App& app) { carry_out(app, runtime(app).parking.hover_expand(read_facts(app)).actions); }

void main_window_drag_settled(App& app, double x, double y) {
  // The window manager goes on moving the window while the button is held and
  // then puts it, at its old size, where the drag left it, undoing a park made
  // in between: a pause in the drag is no drop; watch for the release instead.
  if (app.platform().pointer().left_down) {
    if (!runtime(app).drag) start_drag_end_watch(app);
    return;
  }
  // The page counts device pixels; the toolkit's coordinates are scaled.
  if (auto ws = app.platform().window_state(kMainWindowLabel); ws && ws->scale > 1) {
    x /= ws->scale;
    y /= ws->scale;
  }
  carry_out(app, runtime(app).parking.drag_ended(widget::PxPointF{x, y}, read_facts(app)));
}

void start_drag_end_watch(App& app) {
  auto& rt = runtime(app);
  if (rt.drag_timer) app.platform().cancel_timer(*rt.drag_timer);
  // The user moves the window now: no slide or placement of ours goes on.
  rt.parking.drag_started();
  ++rt.place_serial;
  rt.drag.emplace();
  rt.drag_timer = app.platform().start_timer(widget::DragEndWatch::kPollGap, [&app] { return drag_watch_tick(app); });
}

bool on_main_window_event(App& app, const platform::WindowEvent& event) {
  switch (event.kind) {
    case platform::WindowEventKind::Resized:
      queue_size_save(app);
      return false;
    case platform::WindowEventKind::FocusLost:
      carry_out(app, runtime(app).parking.focus_lost(read_facts(app)));
      return false;
    case platform::WindowEventKind::PointerEntered:
      carry_out(app, runtime(app).parking.pointer_entered());
      return false;
    case platform::WindowEventKind::CloseRequested:
      // Closing only hides the widget; quitting is the tray's job.
      runtime(app).closed_by_user = true;
      log_failure("hide", app.platform().hide_window(kMainWindowLabel));
      return true;
    default:
      return false;
  }
}

void pin_main_window_in_place(App& app) {
  auto ws = app.platform().window_state(kMainWindowLabel);
  if (!ws) return;
  AppSettings settings = app.state().with_db([](Database& db) { return load_settings(db); });
  widget::Margins margins = widget::read_decor_margins(settings.decor_margins);
  std::optional<PxRect> outer = outer_of(*ws);
  widget::WorkArea work = work_area_at(app, outer ? center_of(*outer) : ws->position);
  std::optional<std::int32_t> height;
  if (outer) height = outer->height;
  widget::LogicalPoint at = widget::free_content_position(ws->position.x, ws->position.y, work, margins, height);
  auto number = [](double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); };
  Json patch{{"parked_edge", "none"}, {"pos_x", number(at.x)}, {"pos_y", number(at.y)}};
  app.state().with_db([&](Database& db) { (void)write_settings_patch(db, patch); });
  apply_main_window_layout(app);
}

void attach_main_window(App& app) {
  // Both modes let the user resize; the size limits keep focus mode narrow.
  log_failure("resizable", app.platform().set_resizable(kMainWindowLabel, true));
  apply_main_window_layout(app);
  auto s = app.platform().set_window_event_handler(
      kMainWindowLabel, [&app](const platform::WindowEvent& e) { return on_main_window_event(app, e); });
  log_failure("event handler", s);
}

}  // namespace vq
