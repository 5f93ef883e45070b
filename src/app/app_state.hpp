#pragma once
// The state every level shares: the one database connection behind its lock,
// and the program's own long-lived threads. Each subsystem keeps its runtime
// state as a part of the App (App::part<T>), each field behind its own lock
// or a single atomic; no code holds two of these locks at once.
#include <utility>

#include "app/background_threads.hpp"
#include "base/db.hpp"
#include "base/locked.hpp"

namespace vq {

struct AppState {
  explicit AppState(Database connection) : db(std::move(connection)) {}

  // The database lock: the single connection to data.db.
  Locked<Database> db;

  // Runs `fn(Database&)` under the database lock.
  template <class F>
  decltype(auto) with_db(F&& fn) {
    return db.with(std::forward<F>(fn));
  }

  // Last member: destroyed first, so the threads stop while everything above
  // still exists.
  BackgroundThreads background;
};

}  // namespace vq
