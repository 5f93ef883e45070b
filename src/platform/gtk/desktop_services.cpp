// The tray, the global shortcuts and our desktop entries.
#include <fmt/format.h>
#include <unistd.h>

#include "base/files.hpp"
#include "base/running_program.hpp"
#include "platform/desktop_entry_files.hpp"
#include "platform/gtk/gtk_shell_impl.hpp"

namespace vq::platform::gtk {
namespace {

// Switching off needs neither the program's path nor the text, so it works even when those cannot
// be had. Switching on stops at the first error, before the write, so a file already there stays
// as it was.
Status switch_entry(bool on, const std::filesystem::path& file, EntryKind kind,
                    const std::function<Result<std::string>(const std::filesystem::path&)>& text) {
  if (!on) return remove_desktop_entry(file, kind);
  // Written at every start, so the entry follows the program when it moves.
  auto program = running_program();
  if (!program) return program.take_error();
  auto content = text(*program);
  if (!content) return content.take_error();
  return write_desktop_entry(file, *content);
}

}  // namespace

Status GtkShell::set_autostart(bool on) {
  std::string name = manifest_.product_name;
  // Capturing name by reference holds because switch_entry calls the function before it returns.
  return switch_entry(on, autostart_entry_path(manifest_.identifier), EntryKind::Autostart,
                      [&name](const std::filesystem::path& program) { return autostart_entry_text(program, name); });
}

Status GtkShell::set_file_manager_entry(bool on, std::string_view label) {
  std::string name(label);
  return switch_entry(on, file_manager_entry_path(manifest_.identifier), EntryKind::FileManager,
                      [&name](const std::filesystem::path& program) { return file_manager_entry_text(program, name); });
}

Status GtkShell::show_tray(const TrayMenu& menu, TrayHandlers handlers) {
  // The icon is made at the first show and reused for later menus until remove_tray drops it; the
  // next show then builds a new one. The folder handed to it lies under the user's cache
  // directory, one per identifier.
  if (!tray_)
    tray_ = std::make_unique<TrayIcon>(manifest_.identifier,
                                       std::filesystem::path(g_get_user_cache_dir()) / manifest_.identifier / "icons");
  return tray_->show(menu, std::move(handlers));
}

void GtkShell::set_tray_item_text(std::string_view id, std::string_view text) {
  // Without a tray the new text is dropped, not kept for a later show.
  if (tray_) tray_->set_item_text(id, text);
}

void GtkShell::remove_tray() { tray_.reset(); }

void GtkShell::set_hotkey_handler(HotkeyHandler handler) { keys_.set_handler(std::move(handler)); }
Status GtkShell::unregister_hotkeys() { return keys_.unregister_all(); }
Status GtkShell::register_hotkey(const Shortcut& shortcut) { return keys_.register_key(shortcut); }

}  // namespace vq::platform::gtk
