#include "platform/gtk/tray_icon.hpp"

#include <fmt/format.h>
#include <libayatana-appindicator/app-indicator.h>

#include "base/files.hpp"
#include "base/log.hpp"
#include "platform/manifest_data.hpp"

namespace vq::platform::gtk {
namespace {

constexpr const char* kIconName = "velquist-tray";

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
// How long a registration may take before the icon is made again, and how often.
constexpr guint kRegisterSeconds = 3;
constexpr int kRemakes = 3;

// Whether a StatusNotifier host is there to register with.
bool watcher_present() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return false;
  }
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", kWatcherName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &error);
  g_object_unref(bus);
  if (!reply) {
    g_clear_error(&error);
    return false;
  }
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

}  // namespace

void TrayIcon::on_connection_changed(AppIndicator*, gboolean connected, gpointer self) {
  static_cast<TrayIcon*>(self)->connected_ = connected;
  // Without a StatusNotifier host the indicator shows itself in an XEmbed
  // tray, if the desktop has one; either way the program runs on. The
  // library also reports no connection while a host is there (an icon let
  // go, a registration not yet answered): that is the register check's
  // business, and saying there is no host would be false.
  if (!connected && !watcher_present())
    log_line("[tray] no StatusNotifier host; the icon goes to an XEmbed tray if there is one");
}

// The indicator library can try to register before its own bus connection is
// there and then never tries again (seen on a loaded machine): an icon not
// registered while a host is there is made anew.
gboolean TrayIcon::on_register_check(gpointer self) {
  auto* tray = static_cast<TrayIcon*>(self);
  tray->register_check_ = 0;
  if (tray->connected_ || !watcher_present()) return G_SOURCE_REMOVE;
  log_line("[tray] the icon did not register with the StatusNotifier host; it is made again");
  tray->make_indicator();
  if (++tray->remakes_ < kRemakes)
    tray->register_check_ = g_timeout_add_seconds(kRegisterSeconds, on_register_check, tray);
  return G_SOURCE_REMOVE;
}

void TrayIcon::make_indicator() {
  // The indicator that failed can stay exported at its id's object paths
  // after its release, so each remake takes an id of its own.
  const std::string id = indicator_ ? fmt::format("{}-{}", app_id_, remakes_ + 2) : app_id_;
  if (indicator_) {
    g_signal_handlers_disconnect_by_data(indicator_, this);
    g_object_unref(indicator_);
  }
  connected_ = false;
  AppIndicator* indicator = app_indicator_new(id.c_str(), kIconName, APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  indicator_ = G_OBJECT(indicator);
  if (!indicator) return;
  g_signal_connect(indicator, "connection-changed", G_CALLBACK(on_connection_changed), this);
  app_indicator_set_icon_theme_path(indicator, icon_dir_.c_str());
  app_indicator_set_icon_full(indicator, kIconName, tooltip_.c_str());
  app_indicator_set_title(indicator, tooltip_.c_str());
  app_indicator_set_menu(indicator, GTK_MENU(menu_));
  // The host's secondary (middle) click runs the first entry: show the widget.
  if (first_item_) app_indicator_set_secondary_activate_target(indicator, first_item_);
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
}

TrayIcon::TrayIcon(std::string app_id, std::filesystem::path icon_dir)
    : app_id_(std::move(app_id)), icon_dir_(std::move(icon_dir)) {}

TrayIcon::~TrayIcon() {
  if (register_check_) g_source_remove(register_check_);
  if (indicator_) {
    g_signal_handlers_disconnect_by_data(indicator_, this);
    g_object_unref(indicator_);
  }
  if (menu_) gtk_widget_destroy(menu_);
}

Status TrayIcon::show(const TrayMenu& menu, TrayHandlers handlers) {
  require_main_thread("show_tray");
  if (indicator_) return err("the tray icon exists already");
  auto png = embedded_tray_png();
  std::error_code ec;
  std::filesystem::create_directories(icon_dir_, ec);
  if (auto s = write_file_atomic(icon_dir_ / (std::string(kIconName) + ".png"),
                                 std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
      !s)
    log_line(fmt::format("[tray] icon image: {}", s.error()));

  handlers_ = std::move(handlers);
  tooltip_ = menu.tooltip;
  menu_ = gtk_menu_new();
  g_object_ref_sink(menu_);
  for (const auto& item : menu.items) {
    GtkWidget* widget =
        item.id.empty() ? gtk_separator_menu_item_new() : gtk_menu_item_new_with_label(item.text.c_str());
    if (!item.id.empty()) {
      g_object_set_data_full(G_OBJECT(widget), "velquist-id", g_strdup(item.id.c_str()), g_free);
      g_signal_connect(widget, "activate", G_CALLBACK(on_item_activate), this);
      items_[item.id] = widget;
      if (!first_item_) first_item_ = widget;
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), widget);
  }
  gtk_widget_show_all(menu_);
  make_indicator();
  if (!indicator_) return err("the indicator cannot be made");
  register_check_ = g_timeout_add_seconds(kRegisterSeconds, on_register_check, this);
  return {};
}

void TrayIcon::set_item_text(std::string_view id, std::string_view text) {
  require_main_thread("set_tray_item_text");
  auto it = items_.find(id);
  if (it == items_.end()) return;
  gtk_menu_item_set_label(GTK_MENU_ITEM(it->second), std::string(text).c_str());
}

void TrayIcon::on_item_activate(GtkMenuItem* item, gpointer self) {
  auto* tray = static_cast<TrayIcon*>(self);
  const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "velquist-id"));
  if (id && tray->handlers_.item_chosen) tray->handlers_.item_chosen(id);
}

}  // namespace vq::platform::gtk
