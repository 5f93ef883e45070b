#pragma once
#include "platform/gtk/gtk_common.hpp"

namespace vq::platform::gtk {
// GDK keeps a toplevel's place on the screen from the configure events it
// gets. A window manager that frames the window while a resize of ours is
// on its way can leave GDK with the frame's first place (0,0) and never tell
// the real one: drops from other programs then miss the window and moves are
// reported wrong. When the kept place differs from the server's, this tells
// GDK the server's, as the window manager should have.
void correct_kept_position(GtkWidget* toplevel);
}  // namespace vq::platform::gtk
