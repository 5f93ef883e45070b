#pragma once
// Main-loop timers (main thread only): polls and animations run on the loop
// instead of threads, so their callbacks may touch windows directly.
#include <chrono>
#include <cstdint>
#include <functional>

namespace vq::platform {

using TimerId = std::uint64_t;

class Timers {
 public:
  virtual ~Timers() = default;
  // Calls `tick` every `interval` on the main thread until it returns false or
  // the timer is cancelled. Ids are never reused.
  virtual TimerId start_timer(std::chrono::milliseconds interval, std::function<bool()> tick) = 0;
  // Cancelling an ended or unknown timer does nothing.
  virtual void cancel_timer(TimerId id) = 0;
  // The clock the timers run on.
  virtual std::chrono::steady_clock::time_point now() const = 0;
};

}  // namespace vq::platform
