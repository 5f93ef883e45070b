#pragma once
// The tray icon: a StatusNotifierItem through ayatana-appindicator, which
// falls back to the XEmbed tray by itself when no StatusNotifier host runs.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/gtk/gtk_common.hpp"

typedef struct _AppIndicator AppIndicator;
#include "platform/tray.hpp"

namespace vq::platform::gtk {

class TrayIcon {
 public:
  // `icon_dir` receives the icon's image; the indicator reads it from there.
  TrayIcon(std::string app_id, std::filesystem::path icon_dir);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  Status show(const TrayMenu& menu, TrayHandlers handlers);
  void set_item_text(std::string_view id, std::string_view text);

 private:
  static void on_item_activate(GtkMenuItem* item, gpointer self);
  static void on_connection_changed(AppIndicator* indicator, gboolean connected, gpointer self);
  static gboolean on_register_check(gpointer self);
  void make_indicator();

  std::string app_id_;
  std::filesystem::path icon_dir_;
  GObject* indicator_ = nullptr;
  GtkWidget* menu_ = nullptr;
  GtkWidget* first_item_ = nullptr;
  std::string tooltip_;
  bool connected_ = false;
  guint register_check_ = 0;
  int remakes_ = 0;
  std::map<std::string, GtkWidget*, std::less<>> items_;
  TrayHandlers handlers_;
};

}  // namespace vq::platform::gtk
