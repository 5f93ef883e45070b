// The window operations of the GTK shell.
#include "platform/gtk/gtk_shell_impl.hpp"
#include "platform/gtk/x11_time.hpp"

namespace vq::platform::gtk {
namespace {

// A window that is not realized yet has no GdkWindow; it reads as no state bits, so window_state
// reports it as neither minimized nor maximized.
GdkWindowState gdk_state(GtkWindow* w) {
  GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(w));
  return g ? gdk_window_get_state(g) : static_cast<GdkWindowState>(0);
}

}  // namespace

// Expands inside the calling method: __func__ names that method, `name` is declared in its scope,
// and an unknown label returns from it. It needs a `label` parameter in scope and, being several
// statements, cannot be the body of an if without braces.
#define VQ_WINDOW_OR_FAIL(name)  \
  require_main_thread(__func__); \
  WebWindow* name = find(label); \
  if (!name) return err(window_not_found_text(label))

Result<WindowState> GtkShell::window_state(std::string_view label) const {
  require_main_thread("window_state");
  WebWindow* w = find(label);
  if (!w) return err(window_not_found_text(label));
  GtkWindow* gw = w->window();
  WindowState s;
  gtk_window_get_position(gw, &s.position.x, &s.position.y);
  gtk_window_get_size(gw, &s.size.width, &s.size.height);
  // Stands in until the window is realized; from then on the frame extents, decorations included,
  // replace it.
  s.outer_size = s.size;
  if (GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(gw))) {
    GdkRectangle frame{};
    gdk_window_get_frame_extents(g, &frame);
    s.outer_size = {frame.width, frame.height};
  }
  GdkWindowState st = gdk_state(gw);
  s.scale = gtk_widget_get_scale_factor(GTK_WIDGET(gw));
  s.visible = gtk_widget_get_visible(GTK_WIDGET(gw));
  s.minimized = (st & GDK_WINDOW_STATE_ICONIFIED) != 0;
  s.maximized = (st & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  s.focused = gtk_window_is_active(gw);
  // Read from the WebWindow's own fields, not from the window manager; the same goes for
  // maximizable and minimizable below.
  s.always_on_top = w->always_on_top();
  s.decorated = gtk_window_get_decorated(gw);
  s.resizable = gtk_window_get_resizable(gw);
  s.maximizable = w->maximizable();
  s.minimizable = w->minimizable();
  // Null when no title was set, which std::string must not be built from.
  const gchar* title = gtk_window_get_title(gw);
  s.title = title ? title : "";
  return s;
}

Status GtkShell::show_window(std::string_view label) {
  VQ_WINDOW_OR_FAIL(w);
  gtk_widget_show(GTK_WIDGET(w->window()));
  return {};
}

Status GtkShell::hide_window(std::string_view label) {
  VQ_WINDOW_OR_FAIL(w);
  gtk_widget_hide(GTK_WIDGET(w->window()));
  return {};
}

Status GtkShell::focus_window(std::string_view label) {
  VQ_WINDOW_OR_FAIL(w);
  // Presenting also shows a hidden window and restores a minimized one.
  gtk_window_present_with_time(w->window(), user_action_time(GTK_WIDGET(w->window())));
  return {};
}

Status GtkShell::move_window(std::string_view label, Point position) {
  VQ_WINDOW_OR_FAIL(w);
  gtk_window_move(w->window(), position.x, position.y);
  return {};
}

Status GtkShell::remap_window_at(std::string_view label, Point position) {
  require_main_thread("remap_window_at");
  Entry* e = entry(label);
  if (!e) return err(window_not_found_text(label));
  GtkWindow* gw = e->window->window();
  GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(gw));
  if (!g || !gdk_window_is_visible(g)) return err("the window is not shown");
  // Below the toolkit's window, whose view stays mapped: the page sees no
  // hide, and the toolkit sends no place of its own after the map. The
  // window manager takes a place the user gave as it maps the window.
  GdkGeometry hints{};
  // GDK replaces all hints at once, so the size limits go in again beside the position flag; with
  // the flag alone they would be lost.
  const auto mask = static_cast<GdkWindowHints>(size_limit_hints(*e, hints) | GDK_HINT_USER_POS);
  // Must come before the show, or mapping the window again could take the keyboard focus from
  // another program.
  gdk_window_set_focus_on_map(g, FALSE);
  gdk_window_withdraw(g);
  // Hints and place are set while the window is withdrawn, because the window manager reads them
  // when it maps the window.
  gdk_window_set_geometry_hints(g, &hints, mask);
  gdk_window_move(g, position.x, position.y);
  gdk_window_show(g);
  // GTK's own setting was not touched above, so it gives the value to put back.
  gdk_window_set_focus_on_map(g, gtk_window_get_focus_on_map(gw));
  return {};
}

Status GtkShell::resize_window(std::string_view label, Size size) {
  VQ_WINDOW_OR_FAIL(w);
  // gtk_window_resize rejects such sizes with no more than a logged warning; the caller gets an
  // error instead.
  if (size.width <= 0 || size.height <= 0) return err("window size must be positive");
  // A fixed-size window takes its size from the view's request.
  if (!gtk_window_get_resizable(w->window()))
    gtk_widget_set_size_request(GTK_WIDGET(w->view()), size.width, size.height);
  gtk_window_resize(w->window(), size.width, size.height);
  return {};
}

// Fills only the fields whose limit is set and returns the matching bits; GDK ignores fields
// outside the mask. A minimum of 400x300 with no maximum gives GDK_HINT_MIN_SIZE alone.
// remap_window_at adds its own bit to the result.
int GtkShell::size_limit_hints(const Entry& e, GdkGeometry& g) {
  int mask = 0;
  if (e.min_size) {
    g.min_width = e.min_size->width;
    g.min_height = e.min_size->height;
    mask |= GDK_HINT_MIN_SIZE;
  }
  if (e.max_size) {
    g.max_width = e.max_size->width;
    g.max_height = e.max_size->height;
    mask |= GDK_HINT_MAX_SIZE;
  }
  return mask;
}

void GtkShell::apply_size_limits(Entry& e) {
  GdkGeometry g{};
  const int mask = size_limit_hints(e, g);
  // With neither limit set, the null geometry and zero mask clear limits applied earlier.
  gtk_window_set_geometry_hints(e.window->window(), nullptr, mask ? &g : nullptr, static_cast<GdkWindowHints>(mask));
}

Status GtkShell::set_size_limits(std::string_view label, std::optional<Size> min, std::optional<Size> max) {
  require_main_thread("set_size_limits");
  Entry* e = entry(label);
  if (!e) return err(window_not_found_text(label));
  // Both limits are replaced, so an empty one removes its predecessor. They are kept in the entry
  // because remap_window_at needs them again later.
  e->min_size = min;
  e->max_size = max;
  apply_size_limits(*e);
  return {};
}

Status GtkShell::set_resizable(std::string_view label, bool resizable) {
  VQ_WINDOW_OR_FAIL(w);
  GtkWindow* gw = w->window();
  if (resizable) {
    // -1 removes the request; left in place, it would keep the user from making the window smaller
    // than its former fixed size.
    gtk_widget_set_size_request(GTK_WIDGET(w->view()), -1, -1);
  } else {
    int width = 0, height = 0;
    gtk_window_get_size(gw, &width, &height);
    // GTK sizes a fixed window by what its content requests. Requesting the present size first
    // lets a window of 800x600 stay at 800x600 when it stops being resizable.
    gtk_widget_set_size_request(GTK_WIDGET(w->view()), width, height);
  }
  gtk_window_set_resizable(gw, resizable);
  return {};
}

Status GtkShell::set_always_on_top(std::string_view label, bool on_top) {
  VQ_WINDOW_OR_FAIL(w);
  w->set_always_on_top(on_top);
  return {};
}

Status GtkShell::set_skip_taskbar(std::string_view label, bool skip) {
  VQ_WINDOW_OR_FAIL(w);
  gtk_window_set_skip_taskbar_hint(w->window(), skip);
  return {};
}

Status GtkShell::set_title(std::string_view label, std::string_view title) {
  VQ_WINDOW_OR_FAIL(w);
  // A string_view need not end in a null character, so a temporary string supplies one; GTK copies
  // the title before it goes.
  gtk_window_set_title(w->window(), std::string(title).c_str());
  return {};
}

Status GtkShell::minimize_window(std::string_view label) {
  VQ_WINDOW_OR_FAIL(w);
  // Only a request to the window manager, like the three operations below: window_state may still
  // read the old state right afterwards.
  gtk_window_iconify(w->window());
  return {};
}

Status GtkShell::unminimize_window(std::string_view label) {
  VQ_WINDOW_OR_FAIL(w);
  gtk_window_deiconify(w->window());
  return {};
}

Status GtkShell::maximize_window(std::string_view label) {
  VQ_WINDOW_OR_FAIL(w);
  gtk_window_maximize(w->window());
  return {};
}

Status GtkShell::unmaximize_window(std::string_view label) {
  VQ_WINDOW_OR_FAIL(w);
  gtk_window_unmaximize(w->window());
  return {};
}

Status GtkShell::start_dragging(std::string_view label) {
  VQ_WINDOW_OR_FAIL(w);
  PointerState p = pointer();
  // The window manager runs the move from here, starting at the pointer's place on the screen and
  // for button 1, the left one; the call does not wait for the drag to end.
  gtk_window_begin_move_drag(w->window(), 1, p.position.x, p.position.y, GDK_CURRENT_TIME);
  return {};
}

}  // namespace vq::platform::gtk
