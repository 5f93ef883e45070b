#include "inspiration/canvas_flush.hpp"

#include <thread>

#include "app/app.hpp"
#include "app/event_names.hpp"
#include "platform/main_thread.hpp"

namespace vq {
namespace {
constexpr std::string_view kCanvasWindow = "inspiration-canvas";
constexpr auto kPoll = std::chrono::milliseconds(20);
}  // namespace

std::atomic<bool>& canvas_flush_acknowledged() {
  static std::atomic<bool> flag{false};
  return flag;
}

FlushWaitClock real_flush_wait_clock() {
  return {[] { return std::chrono::steady_clock::now(); },
          [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }};
}

bool wait_for_flush_ack(const std::atomic<bool>& acknowledged, const FlushWaitClock& clock) {
  auto start = clock.now();
  for (;;) {
    auto whole_seconds = std::chrono::duration_cast<std::chrono::seconds>(clock.now() - start).count();
    if (whole_seconds > 2) return false;
    if (acknowledged.load()) return true;
    clock.sleep(kPoll);
  }
}

void flush_open_canvas(App& app, const FlushWaitClock& clock) {
  auto& platform = app.platform();
  bool canvas_open = platform::run_on_main_and_wait(platform, [&] { return platform.has_window(kCanvasWindow); });
  if (!canvas_open) return;
  // Cleared before the event goes out: an answer to an earlier flush must
  // not end this wait.
  canvas_flush_acknowledged().exchange(false);
  platform.emit_to(kCanvasWindow, events::kInspirationCanvasFlush, Json(nullptr));
  // Waiting on the blocking pool keeps the main thread free for the page's
  // `canvas_flush_ack`.
  auto waited = app.blocking().run_and_wait<bool>(
      [&clock] { return Result<bool>(wait_for_flush_ack(canvas_flush_acknowledged(), clock)); }, "");
  (void)waited;
}

void register_canvas_flush_commands(CommandTable& table) {
  table.add("canvas_flush_ack", CommandKind::Sync, [](CommandContext&) -> Status {
    canvas_flush_acknowledged().exchange(true);
    return {};
  });
}

}  // namespace vq
