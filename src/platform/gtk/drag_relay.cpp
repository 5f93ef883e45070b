/*
 * Follows drags from other programs over a widget and turns GTK's signals into Enter, Over, Leave
 * and Drop reports for one handler. The first motion of a drag starts reading the offered data;
 * Enter goes out once it has all been read, and the handler's answer decides whether later steps
 * are reported and what the source is told. A leave is held back and a drop may come before the
 * data is complete, so the callbacks coordinate through shared flags that are cleared between
 * drags. The widget has to outlive the relay, whose destructor disconnects from it.
 */
#include "platform/gtk/drag_relay.hpp"

#include <algorithm>
#include <cstring>

namespace vq::platform::gtk {
namespace {

// Read in this order; the core picks what counts. A link comes as
// _NETSCAPE_URL or text/x-moz-url with the same content; asked for
// text/x-moz-url a GTK source's answer never reaches the view, so that one is
// asked for only when the other is not offered.
const char* const kTargets[] = {"text/uri-list", "_NETSCAPE_URL", "text/x-moz-url", "text/plain;charset=utf-8",
                                "UTF8_STRING",   "text/plain",    "STRING"};

// Browsers send text/x-moz-url as UTF-16.
std::string selection_text(GtkSelectionData* data) {
  const guchar* bytes = gtk_selection_data_get_data(data);
  gint length = gtk_selection_data_get_length(data);
  if (!bytes || length <= 0) return {};
  // A zero byte in an even length is taken as UTF-16: "ab" arrives as 61 00 62 00, while the same
  // text in UTF-8 holds no zero. If the conversion fails, the bytes are read as below.
  const bool utf16 = length >= 2 && length % 2 == 0 && std::memchr(bytes, 0, static_cast<size_t>(length));
  if (utf16) {
    GCharPtr text(g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(bytes), length / 2, nullptr, nullptr, nullptr));
    if (text) return text.get();
  }
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  // Cut before validating: given a length, g_utf8_validate refuses a zero byte, so a mere trailing
  // terminator would make good text count as broken.
  if (auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    GCharPtr fixed(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return fixed.get();
  }
  return text;
}

// Atoms are interned, so comparing pointers compares names. The list belongs to the context and is
// not freed.
bool offers(GdkDragContext* context, GdkAtom atom) {
  for (GList* t = gdk_drag_context_list_targets(context); t; t = t->next)
    if (GDK_POINTER_TO_ATOM(t->data) == atom) return true;
  return false;
}

}  // namespace

DragRelay::DragRelay(GtkWidget* view, DropHandler handler, DragKinds kinds)
    : view_(view), handler_(std::move(handler)), kinds_(kinds) {
  // Connected handlers run before the view's own: returning TRUE (or stopping
  // the emission) keeps the view from seeing the drag.
  g_signal_connect(view_, "drag-motion", G_CALLBACK(on_motion), this);
  g_signal_connect(view_, "drag-leave", G_CALLBACK(on_leave), this);
  g_signal_connect(view_, "drag-drop", G_CALLBACK(on_drop), this);
  g_signal_connect(view_, "drag-data-received", G_CALLBACK(on_data), this);
}

DragRelay::~DragRelay() {
  // The idle callback holds a bare pointer to this object and must not run after it is gone.
  if (leave_source_) g_source_remove(leave_source_);
  g_signal_handlers_disconnect_by_data(view_, this);
}

// Leaves position_, shift_ and leave_source_ alone: on_motion sets the first two before it resets
// for a new drag, and the Enter report needs them.
void DragRelay::reset() {
  active_ = nullptr;
  wanted_.clear();
  reading_ = data_known_ = accepted_ = dropping_ = false;
  offer_ = {};
}

DragReport DragRelay::report(DragStep step, bool with_offer) const {
  DragReport r;
  r.step = step;
  if (step != DragStep::Leave) {
    // GTK counts in its own units, the report in device pixels: at scale 2, (100, 50) becomes
    // (200, 100).
    int scale = gtk_widget_get_scale_factor(view_);
    r.position = {position_.x * scale, position_.y * scale};
    r.shift = shift_;
  }
  if (with_offer) r.offer = offer_;
  return r;
}

bool DragRelay::shift_held(GdkDragContext* context) const {
  GdkWindow* window = gtk_widget_get_window(view_);
  GdkDevice* device = gdk_drag_context_get_device(context);
  if (!window || !device) return false;
  GdkModifierType mask{};
  gdk_window_get_device_position(window, device, nullptr, nullptr, &mask);
  return (mask & GDK_SHIFT_MASK) != 0;
}

// Asks for one target at a time; on_data calls this again after each answer until the list is
// empty. The target is taken off before asking, so the answer finds only those left. With nothing
// to read, it completes at once with an empty offer.
void DragRelay::request_next(GdkDragContext* context, guint time) {
  if (wanted_.empty()) {
    data_complete(context, time);
    return;
  }
  GdkAtom next = wanted_.front();
  wanted_.erase(wanted_.begin());
  gtk_drag_get_data(view_, context, next, time);
}

void DragRelay::data_complete(GdkDragContext* context, guint time) {
  reading_ = false;
  data_known_ = true;
  accepted_ = handler_(report(DragStep::Enter, true));
  // The drop came while data was still being read, so Enter and Drop follow each other here.
  if (dropping_) {
    finish_drop(context, time);
    return;
  }
  gdk_drag_status(context, accepted_ ? GDK_ACTION_COPY : GdkDragAction(0), time);
}

gboolean DragRelay::on_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self) {
  auto* r = static_cast<DragRelay*>(self);
  // The page's own drags stay the page's.
  if (gtk_drag_get_source_widget(context)) return FALSE;
  const GdkAtom uri_list = gdk_atom_intern_static_string("text/uri-list");
  if (r->kinds_ == DragKinds::FilesOnly && !offers(context, uri_list)) return FALSE;
  // Back over the view before the leave settled: with the same context, the drag goes on without a
  // Leave or a second Enter.
  if (r->leave_source_) {
    g_source_remove(r->leave_source_);
    r->leave_source_ = 0;
  }
  r->position_ = {x, y};
  r->shift_ = r->shift_held(context);
  if (context != r->active_) {
    r->reset();
    r->active_ = context;
    for (const char* name : kTargets) {
      GdkAtom atom = gdk_atom_intern_static_string(name);
      if (offers(context, atom) && (r->kinds_ == DragKinds::Any || atom == uri_list)) r->wanted_.push_back(atom);
    }
    const GdkAtom netscape = gdk_atom_intern_static_string("_NETSCAPE_URL");
    if (std::find(r->wanted_.begin(), r->wanted_.end(), netscape) != r->wanted_.end())
      std::erase(r->wanted_, gdk_atom_intern_static_string("text/x-moz-url"));
    r->reading_ = true;
    r->request_next(context, time);
    return TRUE;
  }
  if (r->data_known_) {
    // A refused drag gets no Over reports, and the handler's answer here does not change
    // accepted_.
    if (r->accepted_) (void)r->handler_(r->report(DragStep::Over, false));
    gdk_drag_status(context, r->accepted_ ? GDK_ACTION_COPY : GdkDragAction(0), time);
  } else {
    gdk_drag_status(context, GdkDragAction(0), time);
  }
  return TRUE;
}

void DragRelay::on_data(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint,
                        guint time, gpointer self) {
  auto* r = static_cast<DragRelay*>(self);
  if (context != r->active_ || !r->reading_) return;
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  GCharPtr target(gdk_atom_name(gtk_selection_data_get_target(data)));
  std::string name = target ? target.get() : "";
  if (name == "text/uri-list") {
    if (gchar** uris = gtk_selection_data_get_uris(data)) {
      for (gchar** u = uris; *u; ++u) {
        // Gives null for anything but a file address, so web links in the list add no path.
        GCharPtr file(g_filename_from_uri(*u, nullptr, nullptr));
        if (file) r->offer_.paths.emplace_back(file.get());
      }
      g_strfreev(uris);
    }
  } else if (name == "text/x-moz-url" || name == "_NETSCAPE_URL") {
    if (!r->offer_.moz_url) r->offer_.moz_url = selection_text(data);
  } else if (!r->offer_.text) {
    // The first text read wins, which is why the order of kTargets matters.
    r->offer_.text = selection_text(data);
  }
  r->request_next(context, time);
}

void DragRelay::on_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer self) {
  auto* r = static_cast<DragRelay*>(self);
  if (context != r->active_) return;
  g_signal_stop_emission_by_name(widget, "drag-leave");
  // GTK sends a leave just before every drop: wait a turn of the loop to see
  // which one this is.
  if (!r->leave_source_) r->leave_source_ = g_idle_add(on_leave_settled, r);
}

gboolean DragRelay::on_leave_settled(gpointer self) {
  auto* r = static_cast<DragRelay*>(self);
  r->leave_source_ = 0;
  // Once a drop has begun, the state stays for finish_drop, which still needs it.
  if (!r->dropping_) {
    if (r->accepted_) (void)r->handler_(r->report(DragStep::Leave, false));
    r->reset();
  }
  return G_SOURCE_REMOVE;
}

gboolean DragRelay::on_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self) {
  auto* r = static_cast<DragRelay*>(self);
  if (context != r->active_) return FALSE;
  r->dropping_ = true;
  r->position_ = {x, y};
  r->shift_ = r->shift_held(context);
  if (r->data_known_) r->finish_drop(context, time);
  return TRUE;  // still reading: the last piece of data finishes the drop
}

void DragRelay::finish_drop(GdkDragContext* context, guint time) {
  // The source is told of the end in either case, as a success only when accepted. The FALSE is
  // for deletion: the drop is a copy, so the source keeps its data.
  if (accepted_) (void)handler_(report(DragStep::Drop, true));
  gtk_drag_finish(context, accepted_, FALSE, time);
  if (leave_source_) {
    g_source_remove(leave_source_);
    leave_source_ = 0;
  }
  reset();
}

}  // namespace vq::platform::gtk
