#pragma once
// The one record of shared mutable state. Each mutable field sits behind its
// own lock or is a single atomic; no code holds two of these locks at once.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "base/db.hpp"
#include "base/locked.hpp"

namespace vq {

struct OwnMove {
  std::chrono::steady_clock::time_point at;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct PendingSize {
  std::string kind;  // "exp" or "focus"
  double width = 0;
  double height = 0;
};

struct AppState {
  AppState(Database connection, std::string dock_side)
      : db(std::move(connection)), dock(std::move(dock_side)) {}

  // The database lock: the single connection to data.db.
  Locked<Database> db;

  Locked<std::string> mode{"focus"};
  Locked<std::string> dock;
  Locked<std::optional<std::string>> selected_idea;

  Locked<std::optional<std::pair<std::int32_t, std::int32_t>>> last_own_position;
  Locked<std::deque<OwnMove>> own_moves;
  Locked<std::optional<PendingSize>> pending_size;
  Locked<std::array<double, 4>> applied_margins{{0, 0, 0, 0}};

  std::atomic<std::uint64_t> dock_generation{0};
  std::atomic<std::uint64_t> hover_generation{0};
  std::atomic<bool> hold{false};
  std::atomic<bool> docked{false};
  std::atomic<bool> pointer_inside{false};
  std::atomic<bool> modal_open{false};
  std::atomic<bool> hover_rearm{false};
  std::atomic<bool> hover_watch_running{false};
  std::atomic<bool> animating{false};

  // Runs `fn(Database&)` under the database lock.
  template <class F>
  decltype(auto) with_db(F&& fn) {
    return db.with(std::forward<F>(fn));
  }
};

}  // namespace vq
