/*
 * Keeps a whole desktop in memory for tests: platform calls change plain members, and the test
 * side reads them back or plays the user. Window setters share with_window, which logs the call
 * and edits the FakeWindow found by its label. Window handlers, jobs, timer ticks and dialog
 * answers run after mutex_ is released, so they may call back in. Nothing runs on its own: posted
 * jobs wait for pump or pump_until, and timers fire as advance_time moves a simulated clock.
 */
#include "platform/fake/fake_platform.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "platform/manifest.hpp"

namespace vq::platform {

// The constructing thread is the one on_main_thread recognises, so build the fake on the thread
// that will pump jobs. It starts with the left monitor of two_monitors and with those manifest
// windows that have create set; the others need create_window.
FakePlatform::FakePlatform() : main_thread_(std::this_thread::get_id()) {
  monitors_.push_back(two_monitors().front());
  for (const auto& w : embedded_manifest().windows) {
    if (!w.create) continue;
    FakeWindow f{w.window_options, {}, {}, {}};
    f.state.size = f.state.outer_size = w.window_options.size;
    f.state.visible = w.window_options.visible;
    f.state.always_on_top = w.window_options.always_on_top;
    f.state.decorated = w.window_options.decorated;
    f.state.resizable = w.window_options.resizable;
    f.state.title = w.window_options.title;
    windows_.emplace(w.window_options.label, std::move(f));
  }
}

// An empty target marks an event sent without a window label; emit_to fills it in.
void FakePlatform::emit(std::string_view event, JsonOut payload) {
  std::lock_guard lock(mutex_);
  events_.push_back({"", std::string(event), std::move(payload)});
}

void FakePlatform::emit_to(std::string_view label, std::string_view event, JsonOut payload) {
  std::lock_guard lock(mutex_);
  events_.push_back({std::string(label), std::string(event), std::move(payload)});
}

void FakePlatform::post_to_main(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  // Notified after the lock is released, so a thread woken in pump_until does not run straight
  // into a held mutex.
  jobs_ready_.notify_all();
}

bool FakePlatform::on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

// The fake serves no assets.
void FakePlatform::add_asset_scope(const std::filesystem::path&) {}

// Just records the code for exit_code; the process and the pump loops carry on.
void FakePlatform::request_exit(int code) {
  std::lock_guard lock(mutex_);
  exit_code_ = code;
}

// A successful restart is counted and recorded as exit code 0. A text set by fail_restart makes
// every call fail, changing neither, until fail_restart is given nullopt.
Status FakePlatform::restart() {
  std::lock_guard lock(mutex_);
  if (restart_error_) return err(*restart_error_);
  ++restarts_;
  exit_code_ = 0;
  return {};
}

void FakePlatform::fail_restart(std::optional<std::string> error) {
  std::lock_guard lock(mutex_);
  restart_error_ = std::move(error);
}

int FakePlatform::restarts() const {
  std::lock_guard lock(mutex_);
  return restarts_;
}

// The call is logged before the lookup, so take_calls also shows calls for labels that do not
// exist, as in "show_window main". fn runs with mutex_ held and must not call a method that locks
// it again.
Status FakePlatform::with_window(std::string_view label, const std::string& call,
                                 const std::function<void(FakeWindow&)>& fn) {
  std::lock_guard lock(mutex_);
  calls_.push_back(fmt::format("{} {}", call, label));
  auto it = windows_.find(label);
  if (it == windows_.end()) return err(window_not_found_text(label));
  fn(it->second);
  return {};
}

Status FakePlatform::create_window(const WindowOptions& window_options) {
  std::lock_guard lock(mutex_);
  calls_.push_back(fmt::format("create_window {}", window_options.label));
  // The duplicate check comes first, so a label refused here does not use up the failure planned
  // by fail_next_window. The exchange below clears that failure as it reads it, and the next call
  // can succeed.
  if (windows_.count(window_options.label))
    return err(fmt::format("a window labelled {} already exists", window_options.label));
  if (next_window_failure_) return err(*std::exchange(next_window_failure_, std::nullopt));
  FakeWindow f{window_options, {}, {}, {}};
  f.state.position = window_options.position.value_or(Point{});
  f.state.size = f.state.outer_size = window_options.size;
  f.state.visible = window_options.visible;
  f.state.always_on_top = window_options.always_on_top;
  f.state.decorated = window_options.decorated;
  f.state.resizable = window_options.resizable;
  f.state.maximizable = window_options.maximizable;
  f.state.minimizable = window_options.minimizable;
  f.state.title = window_options.title;
  windows_.emplace(window_options.label, std::move(f));
  return {};
}

// Later changes show up here too, because set_size_limits and set_skip_taskbar edit the stored
// options. An unknown label gives default options rather than an error.
WindowOptions FakePlatform::created_options(std::string_view label) const {
  std::lock_guard lock(mutex_);
  auto it = windows_.find(label);
  return it == windows_.end() ? WindowOptions{} : it->second.window_options;
}

void FakePlatform::fail_next_window(std::string text) {
  std::lock_guard lock(mutex_);
  next_window_failure_ = std::move(text);
}

bool FakePlatform::has_window(std::string_view label) const {
  std::lock_guard lock(mutex_);
  return windows_.find(label) != windows_.end();
}

std::vector<std::string> FakePlatform::window_labels() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [label, w] : windows_) out.push_back(label);
  return out;
}

Result<WindowState> FakePlatform::window_state(std::string_view label) const {
  std::lock_guard lock(mutex_);
  auto it = windows_.find(label);
  if (it == windows_.end()) return err(window_not_found_text(label));
  return it->second.state;
}

Status FakePlatform::show_window(std::string_view label) {
  return with_window(label, "show_window", [](FakeWindow& w) { w.state.visible = true; });
}
Status FakePlatform::hide_window(std::string_view label) {
  return with_window(label, "hide_window", [](FakeWindow& w) { w.state.visible = false; });
}
Status FakePlatform::focus_window(std::string_view label) {
  return with_window(label, "focus_window", [](FakeWindow& w) { w.state.focused = true; });
}

// The handler is copied out and asked without the lock. If it returns true the window stays; if it
// returns false, or there is none, destroy_window follows, and the log then holds both calls.
Status FakePlatform::close_window(std::string_view label) {
  WindowEventHandler handler;
  if (auto s = with_window(label, "close_window", [&](FakeWindow& w) { handler = w.handler; }); !s) return s;
  bool keep = handler ? handler(WindowEvent{WindowEventKind::CloseRequested, {}, {}}) : false;
  return keep ? Status{} : destroy_window(label);
}

Status FakePlatform::destroy_window(std::string_view label) {
  WindowEventHandler handler;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(fmt::format("destroy_window {}", label));
    auto it = windows_.find(label);
    if (it == windows_.end()) return err(window_not_found_text(label));
    // The handler lives in the entry about to be erased, so it is moved out first. It hears
    // Destroyed after the erase, when has_window is already false for this label.
    handler = std::move(it->second.handler);
    windows_.erase(it);
  }
  if (handler) (void)handler(WindowEvent{WindowEventKind::Destroyed, {}, {}});
  return {};
}

Status FakePlatform::move_window(std::string_view label, Point p) {
  const int keep = keep_on_screen_;
  // The screen spans every monitor, left to right.
  int left = 0, right = 0;
  // The first monitor sets both edges instead of the initial zeros: a single monitor at x = 1920
  // gives left = 1920, not 0.
  for (std::size_t i = 0; i < monitors_.size(); ++i) {
    const Rect& g = monitors_[i].geometry;
    left = i == 0 ? g.x : std::min(left, g.x);
    right = i == 0 ? g.x + g.width : std::max(right, g.x + g.width);
  }
  return with_window(label, fmt::format("move_window({},{})", p.x, p.y), [&](FakeWindow& w) {
    w.state.position = p;
    // A hidden window, or a keep of zero or less, takes the position exactly as asked. The log
    // entry holds the requested point in either case.
    if (keep <= 0 || !w.state.visible) return;
    Point& at = w.state.position;
    // Keeps a strip of the window visible horizontally; y is not limited. With left = 0, right =
    // 1920, keep = 50 and a window 400 wide, x = 5000 becomes 1870 and x = -1000 becomes 0 + 50 -
    // 400 = -350.
    at.x = std::min(at.x, right - keep);
    at.x = std::max(at.x, left + keep - w.state.outer_size.width);
  });
}
// Skips the limit of move_window, so the window lands exactly at p even when keep_moves_on_screen
// is in force.
Status FakePlatform::remap_window_at(std::string_view label, Point p) {
  return with_window(label, fmt::format("remap_window_at({},{})", p.x, p.y),
                     [&](FakeWindow& w) { w.state.position = p; });
}
void FakePlatform::keep_moves_on_screen(int keep) { keep_on_screen_ = keep; }
Status FakePlatform::resize_window(std::string_view label, Size s) {
  // Refused before with_window, so a bad size does not appear in the call log.
  if (s.width <= 0 || s.height <= 0) return err("window size must be positive");
  return with_window(label, fmt::format("resize_window({}x{})", s.width, s.height),
                     [&](FakeWindow& w) { w.state.size = w.state.outer_size = s; });
}
// The limits are stored with the options, where created_options shows them; the current size is
// not adjusted to them.
Status FakePlatform::set_size_limits(std::string_view label, std::optional<Size> min, std::optional<Size> max) {
  return with_window(label, "set_size_limits", [&](FakeWindow& w) {
    w.window_options.min_size = min;
    w.window_options.max_size = max;
  });
}
Status FakePlatform::set_resizable(std::string_view label, bool r) {
  return with_window(label, fmt::format("set_resizable({})", r), [&](FakeWindow& w) { w.state.resizable = r; });
}
Status FakePlatform::set_always_on_top(std::string_view label, bool on) {
  return with_window(label, fmt::format("set_always_on_top({})", on),
                     [&](FakeWindow& w) { w.state.always_on_top = on; });
}
Status FakePlatform::set_skip_taskbar(std::string_view label, bool skip) {
  return with_window(label, fmt::format("set_skip_taskbar({})", skip),
                     [&](FakeWindow& w) { w.window_options.skip_taskbar = skip; });
}
Status FakePlatform::set_title(std::string_view label, std::string_view title) {
  return with_window(label, "set_title", [&](FakeWindow& w) { w.state.title = std::string(title); });
}
Status FakePlatform::minimize_window(std::string_view label) {
  return with_window(label, "minimize_window", [](FakeWindow& w) { w.state.minimized = true; });
}
Status FakePlatform::unminimize_window(std::string_view label) {
  return with_window(label, "unminimize_window", [](FakeWindow& w) { w.state.minimized = false; });
}
Status FakePlatform::maximize_window(std::string_view label) {
  return with_window(label, "maximize_window", [](FakeWindow& w) { w.state.maximized = true; });
}
Status FakePlatform::unmaximize_window(std::string_view label) {
  return with_window(label, "unmaximize_window", [](FakeWindow& w) { w.state.maximized = false; });
}
// There is nothing to change, but with_window still logs the call and reports an unknown label.
Status FakePlatform::start_dragging(std::string_view label) {
  return with_window(label, "start_dragging", [](FakeWindow&) {});
}
Status FakePlatform::set_drop_handler(std::string_view label, DropHandler handler) {
  return with_window(label, "set_drop_handler", [&](FakeWindow& w) { w.drop = std::move(handler); });
}

void FakePlatform::set_compositing(bool on) {
  std::lock_guard lock(mutex_);
  calls_.push_back(on ? "set_compositing on" : "set_compositing off");
  compositing_ = on;
}

bool FakePlatform::compositing() const {
  std::lock_guard lock(mutex_);
  return compositing_;
}

// False means that the window is missing, that it has no drop handler, or that the handler itself
// returned false.
bool FakePlatform::raise_drag(std::string_view label, const DragReport& report) {
  DropHandler drop;
  {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(std::string(label));
    if (it == windows_.end() || !it->second.drop) return false;
    drop = it->second.drop;
  }
  return drop(report);
}

Status FakePlatform::set_window_event_handler(std::string_view label, WindowEventHandler handler) {
  return with_window(label, "set_window_event_handler", [&](FakeWindow& w) { w.handler = std::move(handler); });
}

bool FakePlatform::raise_window_event(std::string_view label, const WindowEvent& event) {
  WindowEventHandler handler;
  {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(label);
    if (it == windows_.end()) return false;
    // The state is updated before the handler is called, so a handler that asks window_state sees
    // the new position or size.
    if (event.kind == WindowEventKind::Moved) it->second.state.position = event.position;
    if (event.kind == WindowEventKind::Resized) it->second.state.size = event.size;
    handler = it->second.handler;
  }
  return handler ? handler(event) : false;
}

std::vector<Monitor> FakePlatform::monitors() const {
  std::lock_guard lock(mutex_);
  return monitors_;
}

// Picks the monitor with the smallest squared distance to p, which is 0 for a point inside. On a
// tie the earlier monitor in the list wins, and an empty list gives a default Monitor.
Monitor FakePlatform::monitor_at(Point p) const {
  std::lock_guard lock(mutex_);
  const Monitor* nearest = nullptr;
  long best = -1;
  for (const auto& m : monitors_) {
    // The last column inside is x + width - 1, hence the - 1. For p.x = 3300 and two_monitors, the
    // left one gives 3300 - 1919 = 1381 and the right one 3300 - 3199 = 101, so at equal dy the
    // right one is nearer.
    long dx = p.x < m.geometry.x ? m.geometry.x - p.x : std::max(0, p.x - (m.geometry.x + m.geometry.width - 1));
    long dy = p.y < m.geometry.y ? m.geometry.y - p.y : std::max(0, p.y - (m.geometry.y + m.geometry.height - 1));
    long d = dx * dx + dy * dy;
    if (!nearest || d < best) {
      nearest = &m;
      best = d;
    }
  }
  return nearest ? *nearest : Monitor{};
}

PointerState FakePlatform::pointer() const {
  std::lock_guard lock(mutex_);
  return pointer_;
}

// Queued answers are used up in order, then the default answer serves each further dialog. A
// queued nullopt is a cancelled dialog, not a missing answer. The callback runs before choose
// returns.
void FakePlatform::choose(const FileDialog& dialog, DialogAnswer answer) {
  std::optional<std::vector<std::filesystem::path>> chosen;
  {
    std::lock_guard lock(mutex_);
    dialogs_.push_back(dialog);
    if (!dialog_answers_.empty()) {
      chosen = std::move(dialog_answers_.front());
      dialog_answers_.pop_front();
    } else {
      chosen = default_dialog_answer_;
    }
  }
  answer(std::move(chosen));
}

void FakePlatform::set_default_dialog_answer(std::optional<std::vector<std::filesystem::path>> answer) {
  std::lock_guard lock(mutex_);
  default_dialog_answer_ = std::move(answer);
}

Status FakePlatform::open_url(std::string_view url) {
  std::lock_guard lock(mutex_);
  if (!url.starts_with("http://") && !url.starts_with("https://"))
    return err("only http and https addresses are opened");
  hand_offs_.push_back(fmt::format("url {}", url));
  return {};
}

Status FakePlatform::open_file(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  hand_offs_.push_back(fmt::format("file {}", path.string()));
  return {};
}

Status FakePlatform::show_in_file_manager(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  hand_offs_.push_back(fmt::format("show {}", path.string()));
  return {};
}

std::string FakePlatform::system_locale() const {
  std::lock_guard lock(mutex_);
  return locale_;
}

// done is checked before each job and without the lock, so it may call methods of the fake. With
// an empty queue the loop sleeps until a job is posted, so a thread that makes done true must also
// post one to wake it.
void FakePlatform::pump_until(const std::function<bool()>& done) {
  while (!done()) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      jobs_ready_.wait(lock, [this] { return !jobs_.empty(); });
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

// Returns at the first empty queue instead of waiting. Jobs posted by a running job are run too,
// so a job that always posts another keeps this loop going.
void FakePlatform::pump() {
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard lock(mutex_);
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

std::vector<SentEvent> FakePlatform::take_sent_events() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

// Drains the same list as take_sent_events, so an event is returned by one of the two, once. The
// payloads are converted to trees after the lock is released.
std::vector<RecordedEvent> FakePlatform::take_events() {
  std::vector<SentEvent> sent = take_sent_events();
  std::vector<RecordedEvent> out;
  out.reserve(sent.size());
  for (auto& e : sent) out.push_back({std::move(e.target), std::move(e.event), to_tree(e.payload)});
  return out;
}

std::optional<int> FakePlatform::exit_code() const {
  std::lock_guard lock(mutex_);
  return exit_code_;
}

std::vector<std::string> FakePlatform::take_calls() {
  std::lock_guard lock(mutex_);
  return std::exchange(calls_, {});
}

void FakePlatform::set_monitors(std::vector<Monitor> monitors) {
  std::lock_guard lock(mutex_);
  monitors_ = std::move(monitors);
}

// The right monitor starts at x = 1920, the first column past the left one, so the two share an
// edge without gap or overlap.
std::vector<Monitor> FakePlatform::two_monitors() {
  return {Monitor{"fake", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1, true},
          Monitor{"fake-right", {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, 1, false}};
}

void FakePlatform::set_pointer(PointerState pointer) {
  std::lock_guard lock(mutex_);
  pointer_ = pointer;
}

void FakePlatform::set_system_locale(std::string locale) {
  std::lock_guard lock(mutex_);
  locale_ = std::move(locale);
}

void FakePlatform::queue_dialog_answer(std::optional<std::vector<std::filesystem::path>> answer) {
  std::lock_guard lock(mutex_);
  dialog_answers_.push_back(std::move(answer));
}

std::vector<FileDialog> FakePlatform::dialogs_shown() const {
  std::lock_guard lock(mutex_);
  return dialogs_;
}

std::vector<std::string> FakePlatform::hand_offs() const {
  std::lock_guard lock(mutex_);
  return hand_offs_;
}

}  // namespace vq::platform

namespace vq::platform {

TimerId FakePlatform::start_timer(std::chrono::milliseconds interval, std::function<bool()> tick) {
  std::lock_guard lock(mutex_);
  TimerId id = next_timer_++;
  // At least 1 ms: with a zero interval advance_time would add nothing to the due time, find the
  // same timer due again and loop forever.
  interval = std::max(interval, std::chrono::milliseconds(1));
  timers_.emplace(id, FakeTimer{interval, clock_ + interval, std::make_shared<std::function<bool()>>(std::move(tick))});
  return id;
}

void FakePlatform::cancel_timer(TimerId id) {
  std::lock_guard lock(mutex_);
  timers_.erase(id);
}

std::chrono::steady_clock::time_point FakePlatform::now() const {
  std::lock_guard lock(mutex_);
  return clock_;
}

std::size_t FakePlatform::running_timers() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

// Fires due timers one by one in order of time, with now() showing each one's due time during its
// tick. Timers of 10 and 25 ms started together and advanced by 30 ms tick at 10, 20, 25 and 30,
// since a timer due exactly at the end still fires. A timer started inside a tick joins in if it
// falls due by then.
void FakePlatform::advance_time(std::chrono::milliseconds by) {
  std::chrono::steady_clock::time_point end;
  {
    std::lock_guard lock(mutex_);
    end = clock_ + by;
  }
  for (;;) {
    TimerId id = 0;
    std::shared_ptr<std::function<bool()>> tick;
    {
      std::lock_guard lock(mutex_);
      auto next = timers_.end();
      for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
      if (next == timers_.end()) {
        clock_ = end;
        return;
      }
      id = next->first;
      clock_ = next->second.due;
      // Moved on before the tick runs, because the entry may be gone once the lock is released.
      next->second.due += next->second.interval;
      tick = next->second.tick;  // held here: the tick may cancel its own timer
    }
    bool again = (*tick)();
    // Harmless when the tick already cancelled its own timer, as erasing an absent id does
    // nothing.
    if (!again) cancel_timer(id);
  }
}

}  // namespace vq::platform

namespace vq::platform {

// Sets the state directly for a test: the call is not logged, no event reaches the window's
// handler, and an unknown label is ignored. set_window_scale works the same way.
void FakePlatform::set_focused(std::string_view label, bool focused) {
  std::lock_guard lock(mutex_);
  if (auto it = windows_.find(label); it != windows_.end()) it->second.state.focused = focused;
}

void FakePlatform::set_window_scale(std::string_view label, int scale) {
  std::lock_guard lock(mutex_);
  if (auto it = windows_.find(label); it != windows_.end()) it->second.state.scale = scale;
}

}  // namespace vq::platform
