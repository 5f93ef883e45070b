#pragma once
// The whiteboard's last save before the program ends: the canvas window is
// asked to store its board ("inspiration:canvas:flush") and answers with
// `canvas_flush_ack`; the wait gives up after about three seconds.
#include <atomic>
#include <chrono>
#include <functional>

#include "app/command_table.hpp"

namespace vq {

class App;

void register_canvas_flush_commands(CommandTable& table);

// The process-wide acknowledgement flag that `canvas_flush_ack` sets.
std::atomic<bool>& canvas_flush_acknowledged();

// Polls `acknowledged` every 20 ms until it holds or three whole seconds have
// passed; the first test comes at once. The clock and sleep are parameters so
// the timing can be checked without waiting.
struct FlushWaitClock {
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void(std::chrono::milliseconds)> sleep;
};
FlushWaitClock real_flush_wait_clock();
// True when acknowledged, false when it gave up.
bool wait_for_flush_ack(const std::atomic<bool>& acknowledged, const FlushWaitClock& clock);

// When the canvas window is open: asks it to save and waits for its answer.
// From a worker thread (the main thread must stay free for the answer).
void flush_open_canvas(App& app, const FlushWaitClock& clock);

}  // namespace vq
