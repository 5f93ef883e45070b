/* A window that drags the files named on its command line, as a file manager
 * would: text/uri-list with file:// addresses. "--text T" drags plain text
 * instead, "--link URL TITLE" a browser's link (text/x-moz-url: UTF-16 in 8-bit units, as browsers send it). Prints
 * "begin" and "end" as the drag starts and ends, and "accepted" once a target takes the drop, so the test knows when to
 * let go and when the drop is over. */
#include <gtk/gtk.h>
#include <stdio.h>

static char **uris;
static const char *text;
static char *moz_link;

static void on_get(GtkWidget *w, GdkDragContext *c, GtkSelectionData *data, guint info, guint time, gpointer u) {
  (void)w;
  (void)c;
  (void)time;
  (void)u;
  if (info == 1) {
    gtk_selection_data_set_text(data, text, -1);
  } else if (info == 2 || info == 3) {
    glong n = 0;
    gunichar2 *wide = g_utf8_to_utf16(moz_link, -1, NULL, &n, NULL);
    const char *type = info == 2 ? "text/x-moz-url" : "_NETSCAPE_URL";
    gtk_selection_data_set(data, gdk_atom_intern(type, FALSE), 8, (const guchar *)wide, (gint)(n * 2));
    g_free(wide);
  } else {
    gtk_selection_data_set_uris(data, uris);
  }
}

static void say_text(const char *what) {
  printf("%s\n", what);
  fflush(stdout);
}

static void say(GtkWidget *w, GdkDragContext *c, gpointer what) {
  (void)w;
  (void)c;
  say_text(what);
}

static void on_action(GdkDragContext *c, GdkDragAction action, gpointer u) {
  (void)c;
  (void)u;
  if (action != 0) say_text("accepted");
}

static void on_begin(GtkWidget *w, GdkDragContext *c, gpointer u) {
  (void)w;
  (void)u;
  g_signal_connect(c, "action-changed", G_CALLBACK(on_action), NULL);
  say_text("begin");
}

/* Why a drag ended with nothing taken: "failed 1" no target, 2 cancelled,
   3 timed out, 4 grab broken, 5 error. */
static gboolean on_failed(GtkWidget *w, GdkDragContext *c, GtkDragResult result, gpointer u) {
  (void)w;
  (void)c;
  (void)u;
  char line[32];
  snprintf(line, sizeof line, "failed %d", (int)result);
  say_text(line);
  return FALSE;
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  uris = g_new0(char *, argc);
  GtkTargetEntry targets[3] = {{"text/uri-list", 0, 0}, {"text/plain;charset=utf-8", 0, 1}, {"", 0, 0}};
  int n_targets = 1;
  if (argc >= 3 && g_str_equal(argv[1], "--text")) {
    text = argv[2];
    targets[0] = (GtkTargetEntry){"text/plain;charset=utf-8", 0, 1};
    targets[1] = (GtkTargetEntry){"UTF8_STRING", 0, 1};
    n_targets = 2;
  } else if (argc >= 4 && g_str_equal(argv[1], "--link")) {
    moz_link = g_strconcat(argv[2], "\n", argv[3], NULL);
    text = argv[2];
    targets[0] = (GtkTargetEntry){"text/x-moz-url", 0, 2};
    targets[2] = (GtkTargetEntry){"_NETSCAPE_URL", 0, 3};
    n_targets = 3;
  } else {
    for (int i = 1; i < argc; i++) uris[i - 1] = g_filename_to_uri(argv[i], NULL, NULL);
  }
  GtkWidget *win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(win), "drag-source");
  gtk_window_set_default_size(GTK_WINDOW(win), 160, 160);
  gtk_window_move(GTK_WINDOW(win), 20, 20);
  GtkWidget *box = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(win), box);
  gtk_drag_source_set(box, GDK_BUTTON1_MASK, targets, n_targets, GDK_ACTION_COPY);
  g_signal_connect(box, "drag-data-get", G_CALLBACK(on_get), NULL);
  g_signal_connect(box, "drag-begin", G_CALLBACK(on_begin), NULL);
  g_signal_connect(box, "drag-failed", G_CALLBACK(on_failed), NULL);
  g_signal_connect(box, "drag-end", G_CALLBACK(say), "end");
  g_signal_connect(win, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(win);
  gtk_main();
  return 0;
}
