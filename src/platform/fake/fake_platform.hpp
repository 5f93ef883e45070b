#pragma once
// A headless shell for the core tests and velquist-invoke. It records what
// the core asks of it (events, window calls, dialogs, hand-offs) and runs
// main-thread jobs when the owner pumps them. Like the real shell it starts
// with the manifest's windows ("main", hidden).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.hpp"

namespace vq::platform {

struct RecordedEvent {
  std::string target;  // empty: every window
  std::string event;
  Json payload;
};

// An event as the core gave it: text already written stays text, with the
// message fields that go beside it (a version, the version it applies to).
struct SentEvent {
  std::string target;  // empty: every window
  std::string event;
  JsonOut payload;
};

class FakePlatform : public Platform {
 public:
  FakePlatform();

  void emit(std::string_view event, JsonOut payload) override;
  void emit_to(std::string_view label, std::string_view event, JsonOut payload) override;
  // Whole events unless set to stand for the pages, which keep the last
  // payload (velquist-invoke's lines, benchmarks of what the pages receive).
  bool keeps_payloads() const override { return keeps_payloads_; }
  void set_keeps_payloads(bool keeps) { keeps_payloads_ = keeps; }
  void post_to_main(std::function<void()> job) override;
  bool on_main_thread() const override;
  void add_asset_scope(const std::filesystem::path& dir) override;
  void request_exit(int code) override;
  Status restart() override;
  // What restart answers from now on (an error text: it fails).
  void fail_restart(std::optional<std::string> error);
  int restarts() const;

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
  // Sets the place as given, as a window manager does at a map.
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
  // Recorded among the calls as "set_compositing on" or "set_compositing off".
  void set_compositing(bool on) override;
  bool compositing() const;

  std::vector<Monitor> monitors() const override;
  Monitor monitor_at(Point point) const override;
  PointerState pointer() const override;

  void choose(const FileDialog& dialog, DialogAnswer answer) override;

  Status open_url(std::string_view url) override;
  Status open_file(const std::filesystem::path& path) override;
  Status show_in_file_manager(const std::filesystem::path& path) override;
  std::string system_locale() const override;

  // fake_desktop_services.cpp
  Status set_autostart(bool on) override;
  Status set_file_manager_entry(bool on, std::string_view label) override;
  Status show_tray(const TrayMenu& menu, TrayHandlers handlers) override;
  void set_tray_item_text(std::string_view id, std::string_view text) override;
  void remove_tray() override;
  void set_hotkey_handler(HotkeyHandler handler) override;
  Status unregister_hotkeys() override;
  Status register_hotkey(const Shortcut& shortcut) override;

  // Recorded among the calls as "play_wav <bytes>".
  void play_wav(std::span<const std::uint8_t> wav) override;

  // Timers run on a fake clock that only advance_time() moves.
  TimerId start_timer(std::chrono::milliseconds interval, std::function<bool()> tick) override;
  void cancel_timer(TimerId id) override;
  std::chrono::steady_clock::time_point now() const override;
  // Moves the fake clock forward, firing due timers in time order.
  void advance_time(std::chrono::milliseconds by);
  std::size_t running_timers() const;

  // Runs queued main-thread jobs until `done` holds (checked after each job).
  void pump_until(const std::function<bool()>& done);
  // Runs the jobs queued now, without waiting.
  void pump();

  // Payloads read back as trees (their beside fields dropped).
  std::vector<RecordedEvent> take_events();
  std::vector<SentEvent> take_sent_events();
  std::optional<int> exit_code() const;

  // Window calls in order, as "show_window main", "set_always_on_top main true".
  std::vector<std::string> take_calls();
  // Raises a window event as the toolkit would (for handlers under test).
  bool raise_window_event(std::string_view label, const WindowEvent& event);
  // A drag from another program over the window; what its drop handler answers
  // (false without one).
  bool raise_drag(std::string_view label, const DragReport& report);
  void set_monitors(std::vector<Monitor> monitors);
  // The fake's one monitor, the primary 1920 × 1080 (its work area less a
  // 40 px panel), and a 1280 × 1024 one to its right.
  static std::vector<Monitor> two_monitors();
  // As if the user had clicked elsewhere (or into the window).
  void set_focused(std::string_view label, bool focused);
  // The toolkit's whole-number scale of the window (device pixels per unit).
  void set_window_scale(std::string_view label, int scale);
  void set_pointer(PointerState pointer);
  // As a window manager that keeps `keep` pixels of a shown window on the
  // screen when the program moves it (0: moves land where asked).
  void keep_moves_on_screen(int keep);
  void set_system_locale(std::string locale);
  // The options a window was created with (an empty one for an unknown label).
  WindowOptions created_options(std::string_view label) const;
  // The next create_window fails with this text.
  void fail_next_window(std::string text);
  // The next dialogs answer with these, in order; none left means cancelled.
  void queue_dialog_answer(std::optional<std::vector<std::filesystem::path>> answer);
  // The answer of dialogs once the queue is empty (none: cancelled).
  void set_default_dialog_answer(std::optional<std::vector<std::filesystem::path>> answer);
  std::vector<FileDialog> dialogs_shown() const;
  // "url <u>", "file <p>", "show <p>"
  std::vector<std::string> hand_offs() const;

  // Desktop entries as switched last: none before the first call.
  std::optional<bool> autostart_entry() const;
  std::optional<bool> file_manager_entry() const;
  std::string file_manager_label() const;
  // The tray: the next show_tray fails when refused; texts by item id in menu order.
  void refuse_tray(bool refuse);
  bool has_tray() const;
  std::vector<TrayItem> tray_items() const;
  std::string tray_tooltip() const;
  // As the tray host would report them (main thread).
  void choose_tray_item(const std::string& id);
  void click_tray_icon();
  // Shortcuts held by another program: registering one fails.
  void hold_elsewhere(const Shortcut& shortcut);
  // Canonical texts of the shortcuts registered now, sorted.
  std::vector<std::string> registered_hotkeys() const;
  // The next unregister_hotkeys fails with this text.
  void fail_next_unregister(std::string text);
  // As the keyboard would: false when the shortcut is not registered.
  bool press_hotkey(const Shortcut& shortcut);

 private:
  struct FakeWindow {
    WindowOptions window_options;
    WindowState state;
    WindowEventHandler handler;
    DropHandler drop;
  };
  Status with_window(std::string_view label, const std::string& call, const std::function<void(FakeWindow&)>& fn);

  struct FakeTimer {
    std::chrono::milliseconds interval;
    std::chrono::steady_clock::time_point due;
    // Shared with the copy a tick runs from, so a callback's own state lasts
    // from one tick to the next, as the toolkit's timers keep it.
    std::shared_ptr<std::function<bool()>> tick;
  };

  std::thread::id main_thread_;
  std::chrono::steady_clock::time_point clock_{};
  TimerId next_timer_ = 1;
  std::map<TimerId, FakeTimer> timers_;
  mutable std::mutex mutex_;
  std::condition_variable jobs_ready_;
  std::deque<std::function<void()>> jobs_;
  std::vector<SentEvent> events_;
  std::optional<int> exit_code_;
  std::optional<std::string> next_window_failure_;
  std::optional<std::string> restart_error_;
  int restarts_ = 0;
  std::map<std::string, FakeWindow, std::less<>> windows_;
  std::vector<std::string> calls_;
  bool compositing_ = false;
  std::atomic<bool> keeps_payloads_{false};
  std::vector<Monitor> monitors_;
  PointerState pointer_;
  int keep_on_screen_ = 0;
  std::string locale_ = "zh_CN.UTF-8";
  std::deque<std::optional<std::vector<std::filesystem::path>>> dialog_answers_;
  std::vector<FileDialog> dialogs_;
  std::optional<std::vector<std::filesystem::path>> default_dialog_answer_;
  std::vector<std::string> hand_offs_;
  std::optional<bool> autostart_;
  std::optional<bool> file_manager_;
  std::string file_manager_label_;
  bool refuse_tray_ = false;
  bool has_tray_ = false;
  TrayMenu tray_;
  TrayHandlers tray_handlers_;
  HotkeyHandler hotkey_handler_;
  std::vector<Shortcut> registered_;
  std::vector<Shortcut> held_elsewhere_;
  std::optional<std::string> unregister_failure_;
};

}  // namespace vq::platform
