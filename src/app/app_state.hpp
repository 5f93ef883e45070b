#pragma once
// The one record of shared mutable state. Each mutable field sits behind its
// own lock or is a single atomic; no code holds two of these locks at once.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/background_threads.hpp"
#include "base/db.hpp"
#include "base/locked.hpp"
#include "shell/widget_runtime.hpp"
#include "tasks/fired_reminder.hpp"

namespace vq {

struct AppState {
  AppState(Database connection, std::string dock_side)
      : db(std::move(connection)), dock(std::move(dock_side)) {}

  // The database lock: the single connection to data.db.
  Locked<Database> db;

  Locked<std::string> mode{"focus"};
  Locked<std::string> dock;
  Locked<std::optional<std::string>> selected_idea;

  // Set while a backup dialog or a reveal keeps the widget from re-parking;
  // written from other threads too.
  std::atomic<bool> hold{false};
  // The widget window's parking machine and timers: main thread only.
  widget::WidgetRuntime widget;

  // Reminders that fired during quiet hours, oldest first.
  Locked<std::vector<FiredReminder>> deferred_reminders;
  // The cards of the reminder toast window, oldest first.
  Locked<std::vector<ReminderToast>> toasts;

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
