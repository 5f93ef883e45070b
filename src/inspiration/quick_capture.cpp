/*
 * Builds, places, resizes and hides the quick-capture panel. Positions are worked out in physical
 * pixels and divided by the monitor's scale again before they go to the platform. A summons places
 * the window at once if it exists; otherwise it leaves a flag and posts the build to the main
 * loop, where the build takes the flag and shows the panel.
 */
#include "inspiration/quick_capture.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/event_names.hpp"
#include "base/json.hpp"
#include "inspiration/idea_windows.hpp"
#include "shell/secondary_windows.hpp"

namespace vq {
namespace {

// Converting NaN or a value outside the int range is undefined, so NaN becomes 0 and the rest is
// clamped first.
int to_int(double v) {
  if (std::isnan(v)) return 0;
  double r = std::round(v);  // halves away from zero
  r = std::clamp(r, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
  return static_cast<int>(r);
}

// The inner max covers a box larger than the area: std::clamp needs its upper bound not below the
// lower, and such a box goes to the left or top edge.
platform::Point clamp_into(const WorkArea& a, double x, double y, double box_h) {
  const double box_w = kQuickWidth * a.scale;
  x = std::clamp(x, a.left, std::max(a.left, a.left + a.width - box_w));
  y = std::clamp(y, a.top, std::max(a.top, a.top + a.height - box_h));
  return {to_int(x), to_int(y)};
}

// The scale is at least 1, since callers divide by it to get back to the platform's units.
WorkArea cursor_work_area(App& app) {
  auto pointer = app.platform().pointer().position;
  auto m = app.platform().monitor_at(pointer);
  const int s = std::max(1, m.scale);
  return WorkArea{double(m.work_area.x) * s, double(m.work_area.y) * s, double(m.work_area.width) * s,
                  double(m.work_area.height) * s, double(s)};
}

std::optional<platform::Point> pointer_physical(App& app, const WorkArea& area) {
  auto p = app.platform().pointer().position;
  const int s = static_cast<int>(area.scale);
  return platform::Point{p.x * s, p.y * s};
}

void place_quick_capture(App& app) {
  WorkArea area = cursor_work_area(app);
  platform::Point at = quick_capture_position(area, pointer_physical(app, area));
  // At scale 2 a pointer at (100, 100) is (200, 200) physical, the panel goes to (214, 212) if it
  // fits, and the platform is given (107, 106).
  const int s = static_cast<int>(area.scale);
  (void)app.platform().move_window(kQuickCaptureLabel, {at.x / s, at.y / s});
  (void)app.platform().show_window(kQuickCaptureLabel);
  (void)app.platform().focus_window(kQuickCaptureLabel);
  app.emit_to(kQuickCaptureLabel, events::kInspirationQuickShow, Json::object());
}

// Losing focus and a close request both hide the panel, but only the close request is answered
// with true.
bool on_quick_event(App& app, const platform::WindowEvent& e) {
  using K = platform::WindowEventKind;
  if (e.kind == K::FocusLost || e.kind == K::CloseRequested) (void)app.platform().hide_window(kQuickCaptureLabel);
  return e.kind == K::CloseRequested;
}

void build_quick_capture_window(App& app) {
  // Makes repeated builds harmless: when a summons posts a second build while the first is still
  // queued, the first takes the flag and the second ends here.
  if (app.platform().has_window(kQuickCaptureLabel)) return;
  // When creation fails the pending flag stays set, so a later build that succeeds still shows the
  // panel.
  if (!app.platform().create_window(secondary_window_options(secondary_window(kQuickCaptureLabel)))) return;
  (void)app.platform().set_window_event_handler(
      kQuickCaptureLabel, [&app](const platform::WindowEvent& e) { return on_quick_event(app, e); });
  // The exchange reads and clears the flag in one step, so one request is not served twice.
  if (idea_windows(app).pending_show_quick.exchange(false)) place_quick_capture(app);
}

}  // namespace

// In a 1920 by 1040 area at scale 1, a pointer at (1900, 1000) asks for (1914, 1012) and gets
// (1500, 986). Without a pointer the panel goes to (750, 493).
platform::Point quick_capture_position(const WorkArea& a, std::optional<platform::Point> pointer) {
  const double box_h = kQuickBaseHeight * a.scale;
  if (!pointer)
    return clamp_into(a, a.left + (a.width - kQuickWidth * a.scale) / 2, a.top + (a.height - box_h) / 2, box_h);
  return clamp_into(a, pointer->x + 14.0, pointer->y + 12.0, box_h);
}

platform::Point quick_capture_clamped(const WorkArea& a, platform::Point at, int height) {
  return clamp_into(a, at.x, at.y, height * a.scale);
}

// Fractions are dropped and the result lies within 54 to 332; infinity and NaN give the base
// height.
int quick_capture_height(double wanted) {
  if (!std::isfinite(wanted)) return kQuickBaseHeight;
  return static_cast<int>(std::clamp(wanted, double(kQuickBaseHeight), double(kQuickMaxHeight)));
}

void precreate_quick_capture(App& app) {
  app.platform().post_to_main([&app] { build_quick_capture_window(app); });
}

void show_quick_capture(App& app) {
  if (app.platform().has_window(kQuickCaptureLabel)) {
    place_quick_capture(app);
    return;
  }
  // Set before the build is posted, because the build looks at the flag when it runs.
  idea_windows(app).pending_show_quick = true;
  precreate_quick_capture(app);
}

void hide_quick_capture(App& app) {
  if (app.platform().has_window(kQuickCaptureLabel)) (void)app.platform().hide_window(kQuickCaptureLabel);
}

void register_quick_capture_commands(CommandTable& table) {
  table.add("inspiration_quick_cancel", CommandKind::Sync, [](CommandContext& ctx) -> Status {
    hide_quick_capture(ctx.app);
    return {};
  });
  table.add("inspiration_quick_resize", CommandKind::Sync, arg_of<arg::Number>("height"),
            [](CommandContext& ctx, double wanted) -> Status {
              auto& app = ctx.app;
              if (!app.platform().has_window(kQuickCaptureLabel)) return {};
              const int h = quick_capture_height(wanted);
              (void)app.platform().resize_window(kQuickCaptureLabel, {kQuickWidth, h});
              WorkArea area = cursor_work_area(app);
              auto state = app.platform().window_state(kQuickCaptureLabel);
              if (!state) return {};
              const int s = static_cast<int>(area.scale);
              platform::Point now{state->position.x * s, state->position.y * s};
              platform::Point to = quick_capture_clamped(area, now, h);
              // A panel that still fits is left where it is. At scale 1 in an area 1040 high, one
              // at y 900 that grows to 332 moves up to 708.
              if (to != now) (void)app.platform().move_window(kQuickCaptureLabel, {to.x / s, to.y / s});
              return {};
            });
}

}  // namespace vq
