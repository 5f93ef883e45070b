/*
 * Holds the state behind the Shell interface on GTK in one object: the page server, the windows by
 * label, the timers, the tray icon and the global keys. Callers name a window by its label, the
 * key of windows_. A page's call travels as label, serial and text, and waits in early_calls_ if
 * it comes before the setup hook has finished. The data members stand in lifetime order: C++
 * destroys them from last to first, so moving one changes what is still alive during teardown.
 */
#pragma once
// The GTK shell's class, shared by its implementation files.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/asset_scope.hpp"
#include "platform/gtk/global_keys.hpp"
#include "platform/gtk/gtk_common.hpp"
#include "platform/gtk/page_server.hpp"
#include "platform/gtk/tray_icon.hpp"
#include "platform/gtk/web_window.hpp"
#include "platform/manifest.hpp"
#include "platform/shell.hpp"

namespace vq::platform::gtk {

class GtkShell final : public Shell {
 public:
  // The manifest is kept by reference and the pages as a span, neither copied, so both must
  // outlive the shell. The page server holds on to them in the same way.
  GtkShell(const Manifest& manifest, const std::filesystem::path& app_data_dir, std::span<const BundleFile> pages);
  ~GtkShell() override;

  int run(ShellHooks hooks) override;
  bool wind_down(const std::function<bool()>& finished, std::chrono::milliseconds limit) override;

  void emit(std::string_view event, JsonOut payload) override;
  void emit_to(std::string_view label, std::string_view event, JsonOut payload) override;
  void post_to_main(std::function<void()> job) override;
  bool on_main_thread() const override;
  void add_asset_scope(const std::filesystem::path& dir) override;
  void request_exit(int code) override;
  Status restart() override;

  Status create_window(const WindowOptions& window_options) override;
  bool has_window(std::string_view label) const override;
  std::vector<std::string> window_labels() const override;
  Result<WindowState> window_state(std::string_view label) const override;
  Status show_window(std::string_view label) override;
  Status hide_window(std::string_view label) override;
  Status focus_window(std::string_view label) override;
  Status close_window(std::string_view label) override;
  Status destroy_window(std::string_view label) override;
  Status move_window(std::string_view label, Point position) override;
  Status resize_window(std::string_view label, Size size) override;
  Status remap_window_at(std::string_view label, Point position) override;
  Status set_size_limits(std::string_view label, std::optional<Size> min, std::optional<Size> max) override;
  Status set_resizable(std::string_view label, bool resizable) override;
  Status set_always_on_top(std::string_view label, bool on_top) override;
  Status set_skip_taskbar(std::string_view label, bool skip) override;
  Status set_title(std::string_view label, std::string_view title) override;
  Status minimize_window(std::string_view label) override;
  Status unminimize_window(std::string_view label) override;
  Status maximize_window(std::string_view label) override;
  Status unmaximize_window(std::string_view label) override;
  Status start_dragging(std::string_view label) override;
  Status set_window_event_handler(std::string_view label, WindowEventHandler handler) override;
  Status set_drop_handler(std::string_view label, DropHandler handler) override;
  void set_compositing(bool on) override;

  // This and the two queries below check on entry that they run on the main thread; code on
  // another thread has to come in through post_to_main.
  std::vector<Monitor> monitors() const override;
  Monitor monitor_at(Point point) const override;
  PointerState pointer() const override;

  void choose(const FileDialog& dialog, DialogAnswer answer) override;

  Status open_url(std::string_view url) override;
  Status open_file(const std::filesystem::path& path) override;
  Status show_in_file_manager(const std::filesystem::path& path) override;
  std::string system_locale() const override;
  // The samples are not copied: a detached thread reads them after this has returned, so the bytes
  // behind wav must stay valid until the sound has ended.
  void play_wav(std::span<const std::uint8_t> wav) override;  // pulse_sound.cpp

  // desktop_services.cpp
  Status set_autostart(bool on) override;
  Status set_file_manager_entry(bool on, std::string_view label) override;
  Status show_tray(const TrayMenu& menu, TrayHandlers handlers) override;
  void set_tray_item_text(std::string_view id, std::string_view text) override;
  void remove_tray() override;
  void set_hotkey_handler(HotkeyHandler handler) override;
  Status unregister_hotkeys() override;
  Status register_hotkey(const Shortcut& shortcut) override;

  // timers.cpp
  // Set once the loop has ended: the program's state is being taken down.
  bool closing() const { return closing_; }
  TimerId start_timer(std::chrono::milliseconds interval, std::function<bool()> tick) override;
  void cancel_timer(TimerId id) override;
  std::chrono::steady_clock::time_point now() const override;

 private:
  struct Entry {
    std::unique_ptr<WebWindow> window;
    WindowEventHandler handler;
    std::optional<Size> min_size;
    std::optional<Size> max_size;
  };

  WebWindow* find(std::string_view label) const;
  // Map nodes do not move, so the pointer survives adding or removing other windows, but not
  // erasing this one.
  Entry* entry(std::string_view label);
  void on_page_message(WebWindow& window, const std::string& text);
  // Takes the window as label and serial, not as a pointer, so a call stored in early_calls_ holds
  // nothing that dies with its window.
  void handle_call(const std::string& label, std::uint64_t serial, const std::string& text);
  void deliver_to(std::string_view label, std::uint64_t serial, std::string message);
  void deliver_everywhere(std::string message);
  bool on_window_event(WebWindow& window, const WindowEvent& event);
  // The size limits of the entry as toolkit hints; returns their mask.
  static int size_limit_hints(const Entry& e, GdkGeometry& hints);
  void apply_size_limits(Entry& e);

  const Manifest& manifest_;
  std::span<const BundleFile> pages_;
  AssetScope assets_;
  // Declared after assets_, to which it keeps a reference, and before windows_: WebKit calls its
  // scheme handlers with a plain pointer to it, so the views have to be gone first.
  std::unique_ptr<PageServer> server_;
  // The transparent comparator lets a string_view label be looked up without building a
  // std::string.
  std::map<std::string, Entry, std::less<>> windows_;
  std::uint64_t next_serial_ = 1;
  bool compositing_ = false;
  ShellHooks hooks_;
  bool ready_ = false;
  // Calls that arrived before the setup hook finished, replayed after it.
  std::vector<std::pair<std::string, std::pair<std::uint64_t, std::string>>> early_calls_;
  // Atomic, so it can be set from any thread without a lock; the plain flags around it have no
  // such protection and would race.
  std::atomic<int> exit_code_{0};
  bool running_ = false;
  bool closing_ = false;
  // Running timers by id: their GLib source ids.
  std::map<TimerId, unsigned> timers_;
  TimerId next_timer_ = 1;
  std::unique_ptr<TrayIcon> tray_;
  GlobalKeys keys_;
};

}  // namespace vq::platform::gtk
