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
// and until then freezes it in its current phase, which may be hidden. It
// places the caret again, drawn, when the caret's spot moves: the focused
// field's left padding grows by a 64th of a pixel (WebKit's layout unit; the
// right one shrinks as much, so no line wraps anew) for two drawn frames,
// then is set back. Nothing a key needs is touched: the focus, the text and
// the selection stay as they are, so a key typed meanwhile lands as ever.
constexpr const char* kCaretAgain = R"JS((() => {
  const field = document.activeElement;
  const text = (field instanceof HTMLInputElement || field instanceof HTMLTextAreaElement) && field.selectionStart !== null;
  if (!field || !(text || field.isContentEditable)) return;
  const { style } = field;
  const kept = ['padding-left', 'padding-right'].map((name) => [name, style.getPropertyValue(name), style.getPropertyPriority(name)]);
  const { paddingLeft, paddingRight } = getComputedStyle(field);
  style.setProperty('padding-left', `calc(${paddingLeft} + 0.02px)`, 'important');
  if (parseFloat(paddingRight) >= 0.02) style.setProperty('padding-right', `calc(${paddingRight} - 0.02px)`, 'important');
  const nudged = style.getPropertyValue('padding-left');
  let back = () => {
    back = () => {};
    // Unless the page has set the padding itself meanwhile.
    if (style.getPropertyValue('padding-left') !== nudged) return;
    for (const [name, value, priority] of kept) style.setProperty(name, value, priority);
  };
  requestAnimationFrame(() => requestAnimationFrame(() => back()));
  // A page that draws no frames (hidden) gets its padding back all the same.
  setTimeout(() => back(), 5000);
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
  // To the millisecond: the caret rests as the timeout ends, not up to a second later.
  rest_timer = g_timeout_add(static_cast<guint>(MAX(timeout, 1)) * 1000, rest, nullptr);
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
