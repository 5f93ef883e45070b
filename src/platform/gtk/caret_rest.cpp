#include "platform/gtk/caret_rest.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <initializer_list>

namespace vq::platform::gtk {
namespace {

guint rest_timer = 0;
guint settle_timer = 0;
bool resting = false;
constexpr gint kRestingBlinkTime = 24 * 60 * 60 * 1000;  // ms

// WebKit takes a changed blink setting only when it next places the caret,
// and until then freezes it in its current phase, which may be hidden. The
// selection cleared and set back as it was makes WebKit place the caret
// again, drawn and steady. Focus, text and the selection itself are left as
// they were.
constexpr const char* kCaretAgain = R"JS((() => {
  const field = document.activeElement;
  const selection = document.getSelection();
  if (!field || !selection || selection.rangeCount === 0) return;
  let back;
  if (field instanceof HTMLInputElement || field instanceof HTMLTextAreaElement) {
    const { selectionStart: start, selectionEnd: end, selectionDirection: direction } = field;
    if (start === null || end === null) return;
    back = () => field.setSelectionRange(start, end, direction ?? undefined);
  } else if (field.isContentEditable) {
    const range = selection.getRangeAt(0).cloneRange();
    back = () => selection.addRange(range);
  } else {
    return;
  }
  selection.removeAllRanges();
  // WebKit places the caret at its next drawing, so the cleared selection
  // must be drawn once before it is set back.
  requestAnimationFrame(() =>
    requestAnimationFrame(() => {
      if (document.activeElement === field && document.getSelection().rangeCount === 0) back();
    }),
  );
})())JS";

WebKitWebView* view_in(GtkWidget* widget) {
  if (WEBKIT_IS_WEB_VIEW(widget)) return WEBKIT_WEB_VIEW(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  WebKitWebView* found = nullptr;
  for (GList* c = children; c && !found; c = c->next) found = view_in(GTK_WIDGET(c->data));
  g_list_free(children);
  return found;
}

// Every shown view: GTK's idea of the active window lags the window
// manager's, and a view without a focused field takes nothing from it.
gboolean place_carets_again(gpointer) {
  settle_timer = 0;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    if (!gtk_widget_get_visible(GTK_WIDGET(w->data))) continue;
    if (WebKitWebView* view = view_in(GTK_WIDGET(w->data)))
      webkit_web_view_evaluate_javascript(view, kCaretAgain, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  g_list_free(windows);
  return G_SOURCE_REMOVE;
}

gboolean rest(gpointer) {
  rest_timer = 0;
  gboolean blinks = TRUE;
  g_object_get(gtk_settings_get_default(), "gtk-cursor-blink", &blinks, nullptr);
  if (!blinks) return G_SOURCE_REMOVE;  // a steady caret already
  resting = true;
  // Set for this program only; WebKit hands the change to its web process.
  // A blink a day: the caret placed again starts drawn and stays so.
  g_object_set(gtk_settings_get_default(), "gtk-cursor-blink-time", kRestingBlinkTime, nullptr);
  // After the setting has reached the web process, which takes it in order
  // with the page's other messages.
  if (!settle_timer) settle_timer = g_timeout_add(100, place_carets_again, nullptr);
  return G_SOURCE_REMOVE;
}

void wake() {
  GtkSettings* settings = gtk_settings_get_default();
  if (resting) {
    resting = false;
    // Back to the desktop's own choice, which may be not to blink at all.
    // The caret blinks again from its next move (the key typed, the click):
    // placing it here could break off an input method's composition.
    gtk_settings_reset_property(settings, "gtk-cursor-blink-time");
  }
  if (settle_timer) {
    g_source_remove(settle_timer);
    settle_timer = 0;
  }
  if (rest_timer) g_source_remove(rest_timer);
  gint timeout = 10;
  g_object_get(settings, "gtk-cursor-blink-timeout", &timeout, nullptr);
  rest_timer = g_timeout_add_seconds(static_cast<guint>(MAX(timeout, 1)), rest, nullptr);
}

gboolean on_input(GSignalInvocationHint*, guint, const GValue*, gpointer) {
  wake();
  return TRUE;  // stay hooked
}

}  // namespace

void rest_carets_when_left_alone() {
  // Every widget of the program, each view and window included.
  for (const char* signal : {"key-press-event", "button-press-event", "focus-in-event"})
    g_signal_add_emission_hook(g_signal_lookup(signal, GTK_TYPE_WIDGET), 0, on_input, nullptr, nullptr);
  wake();
}

}  // namespace vq::platform::gtk
