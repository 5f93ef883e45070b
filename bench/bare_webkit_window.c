/* The yardstick for bench/startup.sh: the least a GTK 3 + WebKitGTK 4.1
 * program does to show a page, drawn as the widget is drawn. One window of
 * the widget's kind (320x620, undecorated, transparent: RGBA visual and a
 * clear view, off the taskbar), one web view in a web context of its own with
 * its data under $XDG_DATA_HOME and $XDG_CACHE_HOME, a one-line page served
 * from a custom scheme registered secure as the program's is, and
 * "main page-loaded" appended to $VELQUIST_TEST_LOG when the page has loaded,
 * as the program's test shell reports it. BARE_COMPOSITING=always gives the
 * view the hardware-acceleration policy the program uses under a skin; any
 * other value, or none, the policy "never" of its plain themes.
 * Pages of comparable shape (bench/startup.sh builds them):
 *   BARE_PAGES=dir         serves bare://app/<path> from the files of dir
 *   BARE_PAGE=path         the main view's page (default index.html)
 *   BARE_HIDDEN_PAGE=path  a second view in a hidden window, as the program
 *                          keeps its quick-capture page ready
 *   BARE_SECOND_PAGE=path  a second window, shown, of the whiteboard's kind
 *   BARE_LATER_PAGE=path   a window of the idea library's kind (620x760,
 *                          undecorated, opaque), made BARE_LATER_MS after the
 *                          main page loaded and shown at its page's load
 *                          event, as the program opens its library; appends
 *                          "later asked <epoch ms>" as it is made and
 *                          "later <text>" for each text its page posts to
 *                          window.webkit.messageHandlers.bare
 * Each view appends "<main|hidden|second|later> page-loaded" once loaded. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char kPage[] = "<!doctype html><meta charset=\"utf-8\"><p>One line.</p>";

static const char* type_of(const char* path) {
  static const char* const kTypes[][2] = {
      {".html", "text/html"},   {".js", "text/javascript"}, {".css", "text/css"}, {".json", "application/json"},
      {".woff2", "font/woff2"}, {".svg", "image/svg+xml"},  {".png", "image/png"}};
  for (size_t i = 0; i < sizeof kTypes / sizeof kTypes[0]; i++)
    if (g_str_has_suffix(path, kTypes[i][0])) return kTypes[i][1];
  return "application/octet-stream";
}

static void serve(WebKitURISchemeRequest* request, gpointer unused) {
  (void)unused;
  const char* dir = getenv("BARE_PAGES");
  if (!dir || !*dir) {
    GInputStream* body = g_memory_input_stream_new_from_data(kPage, (gssize)strlen(kPage), NULL);
    webkit_uri_scheme_request_finish(request, body, (gint64)strlen(kPage), "text/html");
    g_object_unref(body);
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  char* file = g_build_filename(dir, path, NULL);
  gchar* bytes = NULL;
  gsize length = 0;
  GError* error = NULL;
  if (strstr(path, "..") || !g_file_get_contents(file, &bytes, &length, &error)) {
    if (!error) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  } else {
    GInputStream* body = g_memory_input_stream_new_from_data(bytes, (gssize)length, g_free);
    webkit_uri_scheme_request_finish(request, body, (gint64)length, type_of(path));
    g_object_unref(body);
  }
  g_free(file);
}

static void log_line(const char* first, const char* second) {
  const char* path = getenv("VELQUIST_TEST_LOG");
  if (!path || !*path) return;
  FILE* log = fopen(path, "a");
  if (!log) return;
  fprintf(log, "%s %s\n", first, second);
  fclose(log);
}

static void open_later_soon(WebKitWebView* main_view);

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer label) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  log_line((const char*)label, "page-loaded");
  if (strcmp((const char*)label, "main") == 0) open_later_soon(view);
}

static char* page_uri(const char* variable, const char* fallback) {
  const char* page = getenv(variable);
  if (!page || !*page) page = fallback;
  return page ? g_strconcat("bare://app/", page, NULL) : NULL;
}

// A further view in a window of its own, sharing the first view's web
// process as the program's further views do.
static void add_view(GtkWidget* related, WebKitSettings* settings, const char* label, const char* uri, int width,
                     int height, gboolean shown) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "settings", settings, NULL));
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), (gpointer)label);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  if (shown)
    gtk_widget_show_all(window);
  else
    gtk_widget_show(view);
}

static void on_later_loaded(WebKitWebView* view, WebKitLoadEvent event, gpointer window) {
  (void)view;
  if (event == WEBKIT_LOAD_FINISHED) gtk_widget_show_all(GTK_WIDGET(window));
}

static void on_later_message(WebKitUserContentManager* manager, WebKitJavascriptResult* result, gpointer unused) {
  (void)manager;
  (void)unused;
  char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  log_line("later", text);
  g_free(text);
}

static gboolean open_later(gpointer main_view) {
  char* uri = page_uri("BARE_LATER_PAGE", NULL);
  char asked[32];
  snprintf(asked, sizeof asked, "asked %lld", (long long)(g_get_real_time() / 1000));
  log_line("later", asked);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-received::bare", G_CALLBACK(on_later_message), NULL);
  webkit_user_content_manager_register_script_message_handler(content, "bare");
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 620, 760);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", main_view, "settings",
                                            webkit_web_view_get_settings(WEBKIT_WEB_VIEW(main_view)),
                                            "user-content-manager", content, NULL));
  g_object_unref(content);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), "later");
  g_signal_connect(view, "load-changed", G_CALLBACK(on_later_loaded), window);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show(view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  g_free(uri);
  return G_SOURCE_REMOVE;
}

static void open_later_soon(WebKitWebView* main_view) {
  static gboolean once;
  const char* page = getenv("BARE_LATER_PAGE");
  const char* after = getenv("BARE_LATER_MS");
  if (once || !page || !*page) return;
  once = TRUE;
  g_timeout_add((guint)(after && *after ? atoi(after) : 2000), open_later, main_view);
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
  GdkRGBA clear = {0, 0, 0, 0};
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &clear);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), "main");
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_container_add(GTK_CONTAINER(window), view);
  char* uri = page_uri("BARE_PAGE", "index.html");
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  g_free(uri);
  gtk_widget_show_all(window);
  // The quick-capture window's size and the whiteboard's.
  if ((uri = page_uri("BARE_HIDDEN_PAGE", NULL))) add_view(view, settings, "hidden", uri, 420, 54, FALSE);
  g_free(uri);
  if ((uri = page_uri("BARE_SECOND_PAGE", NULL))) add_view(view, settings, "second", uri, 1240, 800, TRUE);
  g_free(uri);
  g_object_unref(settings);
  gtk_main();

  g_object_unref(context);
  g_free(data_dir);
  g_free(cache_dir);
  return 0;
}
