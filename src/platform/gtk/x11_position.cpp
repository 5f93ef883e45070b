// Kept apart: Xlib's headers define a macro named Status.
#include "platform/gtk/x11_position.hpp"

#include <gdk/gdkx.h>

namespace vq::platform::gtk {

void correct_kept_position(GtkWidget* toplevel) {
  GdkWindow* g = gtk_widget_get_window(toplevel);
  // Without a visible X11 window there is no place on the server to compare.
  if (!g || !GDK_IS_X11_WINDOW(g) || !gdk_window_is_visible(g)) return;
  int kept_x = 0, kept_y = 0, real_x = 0, real_y = 0;
  gdk_window_get_position(g, &kept_x, &kept_y);
  gdk_window_get_origin(g, &real_x, &real_y);  // asks the server
  if (kept_x == real_x && kept_y == real_y) return;
  const int scale = gdk_window_get_scale_factor(g);
  XEvent e{};
  e.xconfigure.type = ConfigureNotify;
  // A sent ConfigureNotify carries root coordinates, while a real one for a framed window is
  // relative to its frame; GDK therefore takes x and y as they stand.
  e.xconfigure.send_event = True;
  e.xconfigure.display = GDK_WINDOW_XDISPLAY(g);
  e.xconfigure.event = GDK_WINDOW_XID(g);
  e.xconfigure.window = GDK_WINDOW_XID(g);
  // X counts device pixels and GDK logical ones: 100 at scale 2 is sent as 200.
  e.xconfigure.x = real_x * scale;
  e.xconfigure.y = real_y * scale;
  e.xconfigure.width = gdk_window_get_width(g) * scale;
  e.xconfigure.height = gdk_window_get_height(g) * scale;
  e.xconfigure.above = None;
  e.xconfigure.override_redirect = False;
  XSendEvent(e.xconfigure.display, e.xconfigure.window, False, StructureNotifyMask, &e);
}

}  // namespace vq::platform::gtk
