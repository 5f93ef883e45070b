#include "platform/gtk/tray_icon.hpp"

#include <fmt/format.h>
#include <libayatana-appindicator/app-indicator.h>

#include "base/files.hpp"
#include "base/log.hpp"
#include "platform/manifest_data.hpp"

namespace vq::platform::gtk {
namespace {

constexpr const char* kIconName = "velquist-tray";

void on_connection_changed(AppIndicator*, gboolean connected, gpointer) {
  // Without a StatusNotifier host the indicator shows itself in an XEmbed
  // tray, if the desktop has one; either way the program runs on.
  if (!connected) log_line("[tray] no StatusNotifier host; the icon goes to an XEmbed tray if there is one");
}

}  // namespace

TrayIcon::TrayIcon(std::string app_id, std::filesystem::path icon_dir)
    : app_id_(std::move(app_id)), icon_dir_(std::move(icon_dir)) {}

TrayIcon::~TrayIcon() {
  if (indicator_) g_object_unref(indicator_);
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

  AppIndicator* indicator = app_indicator_new(app_id_.c_str(), kIconName, APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  if (!indicator) return err("the indicator cannot be made");
  handlers_ = std::move(handlers);
  indicator_ = G_OBJECT(indicator);
  app_indicator_set_icon_theme_path(indicator, icon_dir_.c_str());
  app_indicator_set_icon_full(indicator, kIconName, menu.tooltip.c_str());
  app_indicator_set_title(indicator, menu.tooltip.c_str());
  g_signal_connect(indicator, "connection-changed", G_CALLBACK(on_connection_changed), nullptr);

  menu_ = gtk_menu_new();
  g_object_ref_sink(menu_);
  GtkWidget* first = nullptr;
  for (const auto& item : menu.items) {
    GtkWidget* widget =
        item.id.empty() ? gtk_separator_menu_item_new() : gtk_menu_item_new_with_label(item.text.c_str());
    if (!item.id.empty()) {
      g_object_set_data_full(G_OBJECT(widget), "velquist-id", g_strdup(item.id.c_str()), g_free);
      g_signal_connect(widget, "activate", G_CALLBACK(on_item_activate), this);
      items_[item.id] = widget;
      if (!first) first = widget;
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), widget);
  }
  gtk_widget_show_all(menu_);
  app_indicator_set_menu(indicator, GTK_MENU(menu_));
  // The host's secondary (middle) click runs the first entry: show the widget.
  if (first) app_indicator_set_secondary_activate_target(indicator, first);
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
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
