/*
 * Runs the periodic work and the start-up snapshot on two background threads. The ticker thread
 * sleeps, compares the wall clock with what TickerState remembers, and acts on the resulting Tick.
 * The state belongs to that thread alone and needs no lock, while both threads hold a reference to
 * the App, which must outlive them.
 */
#include "program/ticker.hpp"

#include "app/app.hpp"
#include "data/daily_snapshot.hpp"
#include "tasks/reminder_scan.hpp"
#include "tasks/tasks_payload_cache.hpp"

namespace vq {

Tick TickerState::advance(SysTime now, const std::string& today) {
  Tick tick;
  auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - previous_);
  // Elapsed time is already cut to whole seconds: 120.9 s counts as 120 and is no gap, 121.0 s is
  // one.
  tick.gap = elapsed >= kGapThreshold;
  // Stored even when the clock went back, so the next tick is measured from the new time.
  previous_ = now;
  if (today != last_date_) {
    last_date_ = today;
    tick.new_date = true;
  }
  return tick;
}

void run_tick(App& app, const Tick& tick) {
  if (tick.new_date) write_daily_snapshot(app);
  scan_reminders(app, tick.gap);
}

void run_ticker(App& app, const StopSignal& stop) {
  SysTime start = std::chrono::system_clock::now();
  // Seeded with today's date, so the first tick reports no new date unless midnight has passed;
  // the start-up thread covers the current day.
  TickerState state(start, local_date(start));
  while (stop.sleep_for(kTickInterval)) {
    SysTime now = std::chrono::system_clock::now();
    run_tick(app, state.advance(now, local_date(now)));
  }
}

void run_startup_snapshot(App& app) { write_daily_snapshot(app); }

void start_ticker(App& app) {
  app.state().background.spawn([&app](const StopSignal& stop) { run_ticker(app, stop); });
}

void start_startup_snapshot(App& app, StartupSnapshot when) {
  app.state().background.spawn([&app, when](const StopSignal& stop) {
    if (when == StartupSnapshot::AfterFirstList && app.has_part<TasksPayloadState>()) {
      constexpr auto kStep = std::chrono::milliseconds(100);
      // A reference, so the loop below sees the flag change. The wait ends after at most 100 steps
      // of 100 ms.
      const auto& listed = app.part<TasksPayloadState>().listed;
      std::chrono::milliseconds waited{0};
      // A quit meanwhile still takes the day's copy.
      while (!listed && waited < kSnapshotWaitLimit && stop.sleep_for(kStep)) waited += kStep;
    }
    run_startup_snapshot(app);
  });
}

}  // namespace vq
