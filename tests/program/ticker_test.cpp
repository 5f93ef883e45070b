#include "program/ticker.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "app/dispatcher.hpp"
#include "base/files.hpp"
#include "data/daily_snapshot.hpp"
#include "support/app_fixture.hpp"

using namespace vq;
using namespace std::chrono_literals;

TEST(Ticker, GapFlagAndNewDate) {
  const SysTime t0 = *parse_timestamp("2024-07-10T21:59:50Z");
  struct Case {
    std::chrono::milliseconds since_previous;
    const char* today;
    bool gap;
    bool new_date;
  };
  for (const auto& c : std::vector<Case>{{30s, "2024-07-10", false, false},
                                         {120s, "2024-07-10", false, false},
                                         {121s, "2024-07-10", true, false},
                                         {121'999ms, "2024-07-10", true, false},
                                         {120'999ms, "2024-07-10", false, false},
                                         {-1h, "2024-07-10", false, false},  // clock set back
                                         {5min, "2024-07-10", true, false},  // clock set forward
                                         {30s, "2024-07-11", false, true},
                                         {30s, "2024-07-09", false, true}}) {  // a date moving back counts too
    TickerState state(t0, "2024-07-10");
    Tick tick = state.advance(t0 + c.since_previous, c.today);
    EXPECT_EQ(tick.gap, c.gap) << c.since_previous.count();
    EXPECT_EQ(tick.new_date, c.new_date) << c.today;
  }
  // The previous tick moves on with every tick.
  TickerState state(t0, "2024-07-10");
  EXPECT_TRUE(state.advance(t0 + 200s, "2024-07-10").gap);
  EXPECT_FALSE(state.advance(t0 + 230s, "2024-07-10").gap);
  EXPECT_TRUE(state.advance(t0 + 260s, "2024-07-11").new_date);
  EXPECT_FALSE(state.advance(t0 + 290s, "2024-07-11").new_date);
}

TEST(Ticker, ANewDateTakesTheSnapshotBeforeTheScan) {
  test::AppFixture fx;
  // Due long ago, so the scan with the real clock fires it.
  auto r = fx.call("create_task", {{"input", {{"title", "old"}, {"due_date", "2024-01-02"}, {"due_time", "09:00"}}}});
  ASSERT_TRUE(r.ok) << r.error();
  auto file = fx.data_dir() / "backups" / snapshot_file_name(std::chrono::system_clock::now());

  run_tick(fx.app(), Tick{false, false});
  EXPECT_FALSE(std::filesystem::exists(file));
  fx.exec("UPDATE tasks SET notified_at = NULL");

  run_tick(fx.app(), Tick{false, true});
  auto doc = read_backup_file(read_file(file).value());
  ASSERT_TRUE(doc.ok()) << doc.error();
  EXPECT_FALSE(doc->tasks.at(0).notified_at);  // taken before the scan marked the slot
  EXPECT_EQ(fx.scalar("SELECT notified_at FROM tasks"), "2024-01-02T09:00");
}

namespace {

// The default data folder under `home`, set up once and holding one task: a
// data set without tasks writes no snapshot.
void one_task_in_default_folder(platform::FakePlatform& platform, const test::TempDir& home) {
  ::setenv("HOME", home.path().c_str(), 1);
  ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  App first(platform, platform_default_data_dir(), program_commands());
  ASSERT_TRUE(setup_app(first).ok());
  first.state().background.stop_and_join();
  first.state().with_db([](Database& db) {
    ASSERT_TRUE(db.exec("INSERT INTO tasks (id, title, note, created_at) VALUES ('t', 'x', '', '2024-01-01')").ok());
  });
}

}  // namespace

TEST(Ticker, StartUpTakesASnapshotOnItsOwnThread) {
  test::TempDir home;
  platform::FakePlatform platform;
  one_task_in_default_folder(platform, home);
  auto data = platform_default_data_dir();
  auto file = data / "backups" / snapshot_file_name(std::chrono::system_clock::now());
  std::filesystem::remove(file);

  App second(platform, data, program_commands());
  ASSERT_TRUE(setup_app(second).ok());
  second.state().background.stop_and_join();  // the start-up job runs to its end
  EXPECT_TRUE(std::filesystem::exists(file));
}

// The program's own start reads the snapshot once the widget has its first
// list, whose read it would otherwise hold up; a quit before that still takes it.
TEST(Ticker, TheProgramsStartUpSnapshotWaitsForTheFirstList) {
  test::TempDir home;
  platform::FakePlatform platform;
  one_task_in_default_folder(platform, home);
  auto data = platform_default_data_dir();
  auto file = data / "backups" / snapshot_file_name(std::chrono::system_clock::now());
  for (bool listed : {true, false}) {
    std::filesystem::remove(file);
    App app(platform, data, program_commands());
    ASSERT_TRUE(setup_app(app, {}, kDataFolderPatience, StartupSnapshot::AfterFirstList).ok());
    // It waits up to kSnapshotWaitLimit (10 s) for the list.
    EXPECT_FALSE(std::filesystem::exists(file)) << "taken before the first list";
    if (listed) {
      bool answered = false;
      ASSERT_TRUE(dispatch_command(app, "list_tasks", Payload{Json::object()}, "main",
                                   [&](bool ok, JsonOut) { answered = ok; }));
      platform.pump_until([&] { return answered; });
      ASSERT_TRUE(answered);
      for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(10ms);
      EXPECT_TRUE(std::filesystem::exists(file)) << "not taken once the list went";
    }
    app.state().background.stop_and_join();
    EXPECT_TRUE(std::filesystem::exists(file)) << "listed: " << listed;
  }
}
