/*
 * Logs positions the program sets and tells whether a reported one matches; record adds in time
 * order, which both the trimming and is_own rely on.
 */
#include "shell/own_moves.hpp"

#include <cmath>

namespace vq::widget {

namespace {

long long age_ms(OwnMoveLog::Clock::time_point now, OwnMoveLog::Clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(now - at).count();
}

bool matches(PxPoint p, double x, double y) {
  return std::abs(x - p.x) < OwnMoveLog::kMatchDistance && std::abs(y - p.y) < OwnMoveLog::kMatchDistance;
}

}  // namespace

void OwnMoveLog::record(Clock::time_point now, PxPoint position) {
  last_ = position;
  entries_.push_back({now, position});
  while (entries_.size() > kMaxEntries) entries_.pop_front();
  while (!entries_.empty() && age_ms(now, entries_.front().at) > kMemory.count()) entries_.pop_front();
}

bool OwnMoveLog::is_own(Clock::time_point now, double x, double y) const {
  // Newest first, so the first entry that is too old ends the search; last_ still matches
  // afterwards at any age.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (age_ms(now, it->at) > kMemory.count()) break;
    if (matches(it->position, x, y)) return true;
  }
  return last_ && matches(*last_, x, y);
}

}  // namespace vq::widget
