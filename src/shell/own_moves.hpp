#pragma once
// The positions the program itself gave the widget, so a position reported
// back after a drag can be told from a move the user made.
//
// How the caller drives it: record every outer position the program sets
// (WidgetParking does this for all of its own moves), and ask is_own() with
// the reported position and the current monotonic time. Not thread-safe: keep
// it on the main thread or behind one lock.
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

#include "shell/widget_geometry.hpp"

namespace vq::widget {

class OwnMoveLog {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kMaxEntries = 48;
  static constexpr std::chrono::milliseconds kMemory{800};
  // Closer than this on both axes counts as the same position.
  static constexpr double kMatchDistance = 2;

  // Keeps at most 48 entries, none older than 800 ms, and the last one apart.
  void record(Clock::time_point now, PxPoint position);

  // A move of the program's within the last 800 ms, or its last move at any age.
  bool is_own(Clock::time_point now, double x, double y) const;

  std::optional<PxPoint> last() const { return last_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Clock::time_point at;
    PxPoint position;
  };
  std::deque<Entry> entries_;
  std::optional<PxPoint> last_;
};

}  // namespace vq::widget
