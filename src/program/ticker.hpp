#pragma once
// The clock of the program: every 30 seconds the ticker takes the day's
// snapshot when the local date has changed, then runs the reminder scan,
// telling it whether the machine slept in between. A second thread takes the
// snapshot once at start.
#include <chrono>
#include <string>

#include "app/background_threads.hpp"
#include "base/time.hpp"

namespace vq {

class App;

inline constexpr std::chrono::seconds kTickInterval{30};
// More than this between two ticks means the machine slept or the clock
// jumped forward.
inline constexpr std::chrono::seconds kGapThreshold{121};

struct Tick {
  bool gap = false;       // at least 121 s since the previous tick
  bool new_date = false;  // the local date differs from the last one seen
};

class TickerState {
 public:
  TickerState(SysTime start, std::string today) : previous_(start), last_date_(std::move(today)) {}
  // Whole seconds (cut toward zero) between two instants, so a change of time
  // zone does not count and a clock set back never makes a gap. Any change
  // of date, backwards too, is a new date.
  Tick advance(SysTime now, const std::string& today);

 private:
  SysTime previous_;
  std::string last_date_;
};

// What one tick does: the snapshot first when the date changed, then the scan.
void run_tick(App& app, const Tick& tick);

void run_ticker(App& app, const StopSignal& stop);
void run_startup_snapshot(App& app);

// When the start-up snapshot reads the data. The program's own start takes it
// once the widget's page has had its first list (or after kSnapshotWaitLimit):
// its read holds the database lock for as long as the list's own read, which
// the page would otherwise wait for.
enum class StartupSnapshot { AtOnce, AfterFirstList };
inline constexpr std::chrono::seconds kSnapshotWaitLimit{10};

// Started by the setup hook, in this order.
void start_ticker(App& app);
void start_startup_snapshot(App& app, StartupSnapshot when = StartupSnapshot::AtOnce);

}  // namespace vq
