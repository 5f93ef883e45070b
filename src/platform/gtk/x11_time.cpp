// Kept apart: Xlib's headers define a macro named Status.
#include "platform/gtk/x11_time.hpp"

#include <gdk/gdkx.h>

namespace vq::platform::gtk {

guint32 user_action_time(GtkWidget* widget) {
  GdkWindow* g = gtk_widget_get_window(widget);
  if (g && GDK_IS_X11_WINDOW(g)) return gdk_x11_get_server_time(g);
  return GDK_CURRENT_TIME;
}

}  // namespace vq::platform::gtk
