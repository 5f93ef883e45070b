/* The yardstick for bench/startup.sh: the least a GTK 3 + WebKitGTK 4.1
 * program does to show a page, drawn as the widget is drawn. One window of
 * the widget's kind (320x620, undecorated, transparent: RGBA visual and a
 * clear view, off the taskbar), one web view in a web context of its own with
 * its data under $XDG_DATA_HOME and $XDG_CACHE_HOME, a one-line page served
 * from a custom scheme registered secure as the program's is, and
 * "main page-loaded" appended to $VELQUIST_TEST_LOG when the page has loaded,
 * as the program's test shell reports it. BARE_COMPOSITING=always gives the
 * view the hardware-acceleration policy the program uses under a skin; any
 * other value, or none, the policy "never" of its plain themes. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char kPage[] = "<!doctype html><meta charset=\"utf-8\"><p>One line.</p>";

static void serve(WebKitURISchemeRequest* request, gpointer unused) {
  (void)unused;
  GInputStream* body = g_memory_input_stream_new_from_data(kPage, (gssize)strlen(kPage), NULL);
  webkit_uri_scheme_request_finish(request, body, (gint64)strlen(kPage), "text/html");
  g_object_unref(body);
}

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer unused) {
  (void)view;
  (void)unused;
  if (event != WEBKIT_LOAD_FINISHED) return;
  const char* path = getenv("VELQUIST_TEST_LOG");
  if (!path || !*path) return;
  FILE* log = fopen(path, "a");
  if (!log) return;
  fputs("main page-loaded\n", log);
  fclose(log);
}

static char* under(const char* variable, const char* leaf) {
  const char* base = getenv(variable);
  return g_build_filename(base && *base ? base : g_get_tmp_dir(), "bare-webkit-window", leaf, NULL);
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  char* data_dir = under("XDG_DATA_HOME", "data");
  char* cache_dir = under("XDG_CACHE_HOME", "cache");
  WebKitWebsiteDataManager* data =
      webkit_website_data_manager_new("base-data-directory", data_dir, "base-cache-directory", cache_dir, NULL);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "bare");
  webkit_web_context_register_uri_scheme(context, "bare", serve, NULL, NULL);

  const char* compositing = getenv("BARE_COMPOSITING");
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, compositing && strcmp(compositing, "always") == 0
                                                                 ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                                                 : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 320, 620);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
  GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window));
  if (rgba) gtk_widget_set_visual(window, rgba);
  gtk_widget_set_app_paintable(window, TRUE);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, NULL));
  g_object_unref(settings);
  GdkRGBA clear = {0, 0, 0, 0};
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &clear);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://app/index.html");
  gtk_widget_show_all(window);
  gtk_main();

  g_object_unref(context);
  g_free(data_dir);
  g_free(cache_dir);
  return 0;
}
