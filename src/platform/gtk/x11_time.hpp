#pragma once
#include "platform/gtk/gtk_common.hpp"

namespace vq::platform::gtk {
// The X server's current time: window managers raise a window for a fresh
// user action, not for an unknown moment.
guint32 user_action_time(GtkWidget* widget);
}  // namespace vq::platform::gtk
