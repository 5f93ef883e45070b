#pragma once
// Ending the program from a page: `app_exit` lets an open whiteboard store its
// canvas first, waiting at most about three seconds for `canvas_flush_ack`.
#include <atomic>
#include <chrono>
#include <functional>

#include "app/command_table.hpp"

namespace vq {

void register_exit_commands(CommandTable& table);

// The process-wide acknowledgement flag shared by the two commands.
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

// The body of `app_exit`, on a worker thread.
void exit_app(App& app, const FlushWaitClock& clock);

}  // namespace vq
