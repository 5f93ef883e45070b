// Monitors and the pointer, from GDK.
#include "platform/gtk/gtk_shell_impl.hpp"

namespace vq::platform::gtk {
namespace {

// GDK gives both rectangles in application pixels, not device pixels: a 3840x2160 panel at scale 2
// has a geometry of 1920x1080. A 32-pixel bar reserved along its top makes the work area {0, 32,
// 1920, 1048} if the monitor sits at the origin.
Monitor monitor_of(GdkMonitor* m) {
  Monitor out;
  GdkRectangle r{};
  gdk_monitor_get_geometry(m, &r);
  out.geometry = {r.x, r.y, r.width, r.height};
  gdk_monitor_get_workarea(m, &r);
  out.work_area = {r.x, r.y, r.width, r.height};
  out.scale = gdk_monitor_get_scale_factor(m);
  if (out.scale <= 0) out.scale = 1;
  out.primary = gdk_monitor_is_primary(m);
  const char* model = gdk_monitor_get_model(m);
  // GDK may know no model and return null, from which no string can be built.
  out.name = model ? model : "";
  return out;
}

GdkDevice* pointer_device() {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

}  // namespace

std::vector<Monitor> GtkShell::monitors() const {
  require_main_thread("monitors");
  GdkDisplay* d = gdk_display_get_default();
  std::vector<Monitor> out;
  int n = gdk_display_get_n_monitors(d);
  for (int i = 0; i < n; ++i) out.push_back(monitor_of(gdk_display_get_monitor(d, i)));
  // Some X servers name no primary monitor: the first one then serves.
  bool any_primary = false;
  for (const auto& m : out) any_primary = any_primary || m.primary;
  // With no monitors the list stays empty; front() on it would be undefined.
  if (!any_primary && !out.empty()) out.front().primary = true;
  return out;
}

Monitor GtkShell::monitor_at(Point point) const {
  require_main_thread("monitor_at");
  GdkMonitor* m = gdk_display_get_monitor_at_point(gdk_display_get_default(), point.x, point.y);
  return m ? monitor_of(m) : Monitor{};
}

PointerState GtkShell::pointer() const {
  require_main_thread("pointer");
  PointerState p;
  GdkDevice* device = pointer_device();
  if (!device) return p;
  gdk_device_get_position(device, nullptr, &p.position.x, &p.position.y);
  GdkModifierType mask{};
  GdkWindow* root = gdk_screen_get_root_window(gdk_screen_get_default());
  // The state is asked for against the root window, so the buttons are read wherever the pointer
  // is, not just over our own windows.
  gdk_device_get_state(device, root, nullptr, &mask);
  p.left_down = (mask & GDK_BUTTON1_MASK) != 0;
  p.middle_down = (mask & GDK_BUTTON2_MASK) != 0;
  p.right_down = (mask & GDK_BUTTON3_MASK) != 0;
  return p;
}

}  // namespace vq::platform::gtk
