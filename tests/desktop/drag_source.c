/* A window that drags the files named on its command line, as a file manager
 * would: text/uri-list with file:// addresses. Prints "begin" and "end" as the
 * drag starts and ends, and "accepted" once a target takes the drop, so the
 * test knows when to let go and when the drop is over. */
#include <gtk/gtk.h>
#include <stdio.h>

static char **uris;

static void on_get(GtkWidget *w, GdkDragContext *c, GtkSelectionData *data, guint info, guint time, gpointer u) {
  (void)w; (void)c; (void)info; (void)time; (void)u;
  gtk_selection_data_set_uris(data, uris);
}

static void say_text(const char *what) {
  printf("%s\n", what);
  fflush(stdout);
}

static void say(GtkWidget *w, GdkDragContext *c, gpointer what) {
  (void)w; (void)c;
  say_text(what);
}

static void on_action(GdkDragContext *c, GdkDragAction action, gpointer u) {
  (void)c; (void)u;
  if (action != 0) say_text("accepted");
}

static void on_begin(GtkWidget *w, GdkDragContext *c, gpointer u) {
  (void)w; (void)u;
  g_signal_connect(c, "action-changed", G_CALLBACK(on_action), NULL);
  say_text("begin");
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  uris = g_new0(char *, argc);
  for (int i = 1; i < argc; i++) uris[i - 1] = g_filename_to_uri(argv[i], NULL, NULL);
  GtkWidget *win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(win), "drag-source");
  gtk_window_set_default_size(GTK_WINDOW(win), 160, 160);
  gtk_window_move(GTK_WINDOW(win), 20, 20);
  GtkWidget *box = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(win), box);
  GtkTargetEntry target = {"text/uri-list", 0, 0};
  gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
  g_signal_connect(box, "drag-data-get", G_CALLBACK(on_get), NULL);
  g_signal_connect(box, "drag-begin", G_CALLBACK(on_begin), NULL);
  g_signal_connect(box, "drag-end", G_CALLBACK(say), "end");
  g_signal_connect(win, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(win);
  gtk_main();
  return 0;
}
