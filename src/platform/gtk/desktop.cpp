// Opening links, files and folders with the desktop's own applications.
#include <fmt/format.h>
#include <unistd.h>

#include <array>

#include "base/files.hpp"
#include "base/log.hpp"
#include "platform/gtk/gtk_shell_impl.hpp"

namespace vq::platform::gtk {
namespace {

// Text without a scheme, such as a bare file path, gives null here and is refused.
bool is_web_url(std::string_view url) {
  GCharPtr scheme(g_uri_parse_scheme(std::string(url).c_str()));
  if (!scheme) return false;
  std::string s = scheme.get();
  return s == "http" || s == "https";
}

// Files that would run something when "opened": never handed on.
bool is_program(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0) return true;
  // With no data passed, the type is guessed from the name alone, which catches programs without
  // the execute bit, such as a .desktop file.
  GCharPtr type(g_content_type_guess(path.c_str(), nullptr, 0, nullptr));
  if (!type) return false;
  static constexpr std::array kPrograms = {
      "application/x-desktop",           "application/x-executable",     "application/x-sharedlib",
      "application/x-shellscript",       "application/x-pie-executable", "application/vnd.appimage",
      "application/x-ms-dos-executable", "application/x-msdownload",     "application/x-msi",
  };
  // A type derived from a listed one counts too, which a plain string comparison would miss.
  for (const char* p : kPrograms)
    if (g_content_type_is_a(type.get(), p)) return true;
  return false;
}

Status launch_uri(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return {};
  GErrorPtr e(error);
  return err(e ? e->message : "cannot open");
}

}  // namespace

Status GtkShell::open_url(std::string_view url) {
  require_main_thread("open_url");
  if (!is_web_url(url)) return err("only http and https addresses are opened");
  return launch_uri(std::string(url));
}

Status GtkShell::open_file(const std::filesystem::path& path) {
  require_main_thread("open_file");
  std::error_code ec;
  // The error_code overload answers false instead of throwing, so a path that cannot be checked is
  // treated like a missing one. A relative path gets the same text.
  if (!path.is_absolute() || !std::filesystem::exists(path, ec)) return err(os_error_text(ENOENT));
  if (!std::filesystem::is_directory(path, ec)) {
    // Devices, pipes and sockets have no "default application" worth starting.
    if (!std::filesystem::is_regular_file(path, ec)) return err("only plain files and folders are opened");
    if (is_program(path)) return err("programs are not opened");
  }
  GFile* file = g_file_new_for_path(path.c_str());
  GCharPtr uri(g_file_get_uri(file));
  g_object_unref(file);
  return launch_uri(uri.get());
}

// Once the request is sent, success says nothing about the outcome: the file manager's reply comes
// later in the callback, where a failure can only be logged. Without a session bus, or when the
// call fails, open_file is given the parent folder instead.
Status GtkShell::show_in_file_manager(const std::filesystem::path& path) {
  require_main_thread("show_in_file_manager");
  std::error_code ec;
  if (!path.is_absolute() || !std::filesystem::exists(path, ec)) return err(os_error_text(ENOENT));
  GFile* file = g_file_new_for_path(path.c_str());
  GCharPtr uri(g_file_get_uri(file));
  g_object_unref(file);
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    GErrorPtr e(error);
    return open_file(path.parent_path());
  }
  // The ^as format reads up to the closing null and copies the strings, so the array and uri may
  // go out of scope before the reply.
  const gchar* uris[] = {uri.get(), nullptr};
  struct Fallback {
    GtkShell* shell;
    std::filesystem::path folder;
  };
  // Without a file manager on the bus, at least open the folder.
  g_dbus_connection_call(
      bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1", "ShowItems",
      g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 3000, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // Takes back the Fallback allocated for this call, so it is freed on either way out.
        std::unique_ptr<Fallback> fallback(static_cast<Fallback*>(data));
        GError* e = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &e);
        if (reply) {
          g_variant_unref(reply);
          return;
        }
        GErrorPtr owned(e);
        if (auto s = fallback->shell->open_file(fallback->folder); !s)
          log_line(fmt::format("[shell] cannot show {}: {}", path_text(fallback->folder), s.error()));
      },
      new Fallback{this, path.parent_path()});
  // The pending call keeps its own reference to the connection.
  g_object_unref(bus);
  return {};
}

std::string GtkShell::system_locale() const {
  const gchar* const* names = g_get_language_names();
  return names && names[0] ? names[0] : "C";
}

}  // namespace vq::platform::gtk
