/*
 * Turns a view's GTK drag signals into "enter", "over", "leave" and "drop" messages, passed as
 * JSON to a callback. The first motion of a drag offering a URI list makes it the active one and
 * requests its data. The paths arrive later in on_data, which reports the entry or, if the drop
 * came first, completes the drop. A leave is held back for an idle turn, because a drop may follow
 * it.
 */
#include "platform/gtk/file_drop.hpp"

#include "base/files.hpp"
#include "base/json.hpp"
#include "platform/window_events.hpp"

namespace vq::platform::gtk {
namespace {

GdkAtom uri_list_atom() { return gdk_atom_intern_static_string("text/uri-list"); }

bool offers_uri_list(GdkDragContext* context) {
  for (GList* t = gdk_drag_context_list_targets(context); t; t = t->next)
    if (GDK_POINTER_TO_ATOM(t->data) == uri_list_atom()) return true;
  return false;
}

}  // namespace

FileDropRelay::FileDropRelay(GtkWidget* view, Send send) : view_(view), send_(std::move(send)) {
  // Connected handlers run before the view's own, so returning TRUE (or
  // stopping the emission) keeps the view from ever seeing the drag.
  g_signal_connect(view_, "drag-motion", G_CALLBACK(on_motion), this);
  g_signal_connect(view_, "drag-leave", G_CALLBACK(on_leave), this);
  g_signal_connect(view_, "drag-drop", G_CALLBACK(on_drop), this);
  g_signal_connect(view_, "drag-data-received", G_CALLBACK(on_data), this);
}

// The idle source and the signal handlers hold a raw this, so both have to go here. The view must
// outlive the relay, which takes no reference to it.
FileDropRelay::~FileDropRelay() {
  if (leave_source_) g_source_remove(leave_source_);
  g_signal_handlers_disconnect_by_data(view_, this);
}

// Does not touch leave_source_: callers deal with a pending idle source themselves.
void FileDropRelay::reset() {
  active_ = nullptr;
  data_requested_ = data_known_ = entered_ = dropping_ = false;
  paths_.clear();
}

void FileDropRelay::send(const char* type, bool with_paths, bool with_position) {
  Json payload = Json::object();
  payload["type"] = type;
  if (with_paths) {
    Json paths = Json::array();
    for (const auto& p : paths_) paths.push_back(path_text(p));
    payload["paths"] = std::move(paths);
  }
  if (with_position) {
    // GTK reports logical pixels: at scale factor 2, (10, 20) is sent as (20, 40).
    int scale = gtk_widget_get_scale_factor(view_);
    payload["position"] = Json{{"x", position_.x * scale}, {"y", position_.y * scale}};
  }
  send_(window_events::kFileDrag, to_compact(payload));
}

gboolean FileDropRelay::on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                                  gpointer self) {
  auto* r = static_cast<FileDropRelay*>(self);
  if (!offers_uri_list(context)) return FALSE;
  // If the same drag returns before the idle turn, the page hears neither a leave nor a second
  // enter.
  if (r->leave_source_) {
    g_source_remove(r->leave_source_);
    r->leave_source_ = 0;
  }
  if (context != r->active_) {
    r->reset();
    r->active_ = context;
  }
  r->position_ = {x, y};
  // Until the requested data arrives, motions only update the position, so no "over" goes out
  // before "enter".
  if (!r->data_requested_) {
    r->data_requested_ = true;
    gtk_drag_get_data(widget, context, uri_list_atom(), time);
  } else if (r->entered_) {
    r->send("over", false, true);
  }
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

void FileDropRelay::on_data(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint,
                            guint time, gpointer self) {
  auto* r = static_cast<FileDropRelay*>(self);
  if (context != r->active_) return;
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  r->paths_.clear();
  if (gchar** uris = gtk_selection_data_get_uris(data)) {
    for (gchar** u = uris; *u; ++u) {
      // Null for a URI that is not a local file, such as a web link; it is skipped, so the list
      // can end up empty.
      GCharPtr file(g_filename_from_uri(*u, nullptr, nullptr));
      if (file) r->paths_.emplace_back(file.get());
    }
    g_strfreev(uris);
  }
  r->data_known_ = true;
  if (r->dropping_) {
    r->finish_drop(context, time);
    return;
  }
  if (!r->entered_) {
    r->entered_ = true;
    r->send("enter", true, true);
  }
}

void FileDropRelay::on_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer self) {
  auto* r = static_cast<FileDropRelay*>(self);
  if (context != r->active_) return;
  g_signal_stop_emission_by_name(widget, "drag-leave");
  // GTK sends a leave just before every drop: wait a turn of the loop to see
  // which one this is.
  if (!r->leave_source_) r->leave_source_ = g_idle_add(on_leave_settled, r);
}

gboolean FileDropRelay::on_leave_settled(gpointer self) {
  auto* r = static_cast<FileDropRelay*>(self);
  // Returning G_SOURCE_REMOVE ends this source, so its id must not linger for a later
  // g_source_remove.
  r->leave_source_ = 0;
  if (!r->dropping_) {
    if (r->entered_) r->send("leave", false, false);
    r->reset();
  }
  return G_SOURCE_REMOVE;
}

gboolean FileDropRelay::on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                                gpointer self) {
  auto* r = static_cast<FileDropRelay*>(self);
  if (context != r->active_) return FALSE;
  r->dropping_ = true;
  r->position_ = {x, y};
  // A drop can outrun the data; dropping_ then makes on_data finish it.
  if (r->data_known_) r->finish_drop(context, time);
  else gtk_drag_get_data(widget, context, uri_list_atom(), time);
  return TRUE;
}

void FileDropRelay::finish_drop(GdkDragContext* context, guint time) {
  // Must come before reset, which clears the paths.
  send("drop", true, true);
  // Reports success without asking the source to delete its files.
  gtk_drag_finish(context, TRUE, FALSE, time);
  if (leave_source_) {
    g_source_remove(leave_source_);
    leave_source_ = 0;
  }
  reset();
}

}  // namespace vq::platform::gtk
