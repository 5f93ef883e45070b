// A StatusNotifierWatcher with a host, as a desktop's tray would run on the
// session bus: items register here, and each registration is printed as
// "registered <bus name> <object path>" for the test to query the item.
#include <gio/gio.h>
#include <stdio.h>
#include <string.h>

// GDBus checks incoming calls against this description, so `on_call` only sees the two methods
// declared here, each with a single string.
static const char *introspection =
    "<node><interface name='org.kde.StatusNotifierWatcher'>"
    "<method name='RegisterStatusNotifierItem'><arg type='s' direction='in'/></method>"
    "<method name='RegisterStatusNotifierHost'><arg type='s' direction='in'/></method>"
    "<property name='RegisteredStatusNotifierItems' type='as' access='read'/>"
    "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
    "<property name='ProtocolVersion' type='i' access='read'/>"
    "<signal name='StatusNotifierItemRegistered'><arg type='s'/></signal>"
    "<signal name='StatusNotifierItemUnregistered'><arg type='s'/></signal>"
    "<signal name='StatusNotifierHostRegistered'/>"
    "</interface></node>";

// Bus name and object path joined in one string per registration. The array owns the strings;
// callbacks run on the main loop, so no lock is needed.
static GPtrArray *items;

static void on_call(GDBusConnection *bus, const gchar *sender, const gchar *path, const gchar *iface,
                    const gchar *method, GVariant *params, GDBusMethodInvocation *call, gpointer data) {
  (void)path;
  (void)iface;
  (void)data;
  if (strcmp(method, "RegisterStatusNotifierItem") == 0) {
    const gchar *arg;
    // "&s" borrows the string from `params`; it must not be freed.
    g_variant_get(params, "(&s)", &arg);
    // Items pass either their object path or their bus name.
    const gchar *object = arg[0] == '/' ? arg : "/StatusNotifierItem";
    const gchar *name = arg[0] == '/' ? sender : arg;
    // An item passing "/a/b" from sender ":1.7" becomes ":1.7/a/b"; one passing "org.x" becomes
    // "org.x/StatusNotifierItem".
    gchar *id = g_strdup_printf("%s%s", name, object);
    // The array takes over `id`, which stays valid for the signal below.
    g_ptr_array_add(items, id);
    printf("registered %s %s\n", name, object);
    // Output to a pipe is buffered in blocks, so without the flush the waiting test would not see
    // the line.
    fflush(stdout);
    g_dbus_connection_emit_signal(bus, NULL, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                  "StatusNotifierItemRegistered", g_variant_new("(s)", id), NULL);
  }
  // Host registrations arrive here too. Neither method returns values, but the caller still needs
  // the empty reply.
  g_dbus_method_invocation_return_value(call, NULL);
}

static GVariant *on_get(GDBusConnection *bus, const gchar *sender, const gchar *path, const gchar *iface,
                        const gchar *prop, GError **error, gpointer data) {
  (void)bus;
  (void)sender;
  (void)path;
  (void)iface;
  (void)error;
  (void)data;
  if (strcmp(prop, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
  if (strcmp(prop, "ProtocolVersion") == 0) return g_variant_new_int32(0);
  // Only the item list remains. Naming the type lets an empty list be built as well.
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
  for (guint i = 0; i < items->len; i++) g_variant_builder_add(&list, "s", g_ptr_array_index(items, i));
  return g_variant_builder_end(&list);
}

// No setter is needed, as the declared properties are read-only.
static const GDBusInterfaceVTable vtable = {on_call, on_get, NULL, {0}};

// Runs before the name is requested, so the object is already there when clients see the name.
static void on_bus(GDBusConnection *bus, const gchar *name, gpointer data) {
  (void)name;
  (void)data;
  GDBusNodeInfo *node = g_dbus_node_info_new_for_xml(introspection, NULL);
  g_dbus_connection_register_object(bus, "/StatusNotifierWatcher", node->interfaces[0], &vtable, NULL, NULL, NULL);
  g_dbus_node_info_unref(node);
}

static void on_name(GDBusConnection *bus, const gchar *name, gpointer data) {
  (void)bus;
  (void)data;
  // Printed once the name is owned, from when items can find the watcher.
  printf("watching as %s\n", name);
  fflush(stdout);
}

int main(void) {
  items = g_ptr_array_new_with_free_func(g_free);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE, on_bus, on_name,
                 NULL, NULL, NULL);
  // Nothing here quits the loop; the process serves until it is ended from outside.
  g_main_loop_run(g_main_loop_new(NULL, FALSE));
  return 0;
}
