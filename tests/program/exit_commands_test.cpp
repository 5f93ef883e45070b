/*
 * Checks how quitting the program waits for an open whiteboard to save. The wait polls an atomic
 * flag against a clock passed in, so a fake clock can run three seconds of waiting instantly and
 * count the sleeps. The fixture cases go through a fake platform that records events and the exit
 * code. The acknowledgement flag is reached through a free function, not the fixture, so it can
 * outlive a single wait.
 */
#include "program/exit_commands.hpp"

#include <gtest/gtest.h>

#include "app/app.hpp"
#include "app/dispatcher.hpp"
#include "platform/fake/fake_platform.hpp"
#include "program/program_commands.hpp"
#include "program/setup.hpp"
#include "support/temp_dir.hpp"

using namespace vq;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A clock that moves only when the wait sleeps; `on_sleep` sees the new time.
struct FakeClock {
  Clock::time_point now{};
  int sleeps = 0;
  std::function<void(std::chrono::milliseconds elapsed)> on_sleep;
  // Must stay declared after `now`: members are initialised in declaration order, and this one
  // copies it.
  Clock::time_point start = now;
  // Both lambdas hold `this`, so the clock must stay in place for as long as the wait uses them.
  FlushWaitClock get() {
    return {[this] { return now; },
            [this](std::chrono::milliseconds d) {
              now += d;
              ++sleeps;
              if (on_sleep) on_sleep(std::chrono::duration_cast<std::chrono::milliseconds>(now - start));
            }};
  }
  std::chrono::milliseconds elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
  }
};

}  // namespace

TEST(FlushWait, GivesUpAfterThreeWholeSecondsNotTwo) {
  std::atomic<bool> ack{false};
  FakeClock clock;
  EXPECT_FALSE(wait_for_flush_ack(ack, clock.get()));
  EXPECT_EQ(clock.elapsed(), 3000ms);
  // 3000 ms in 150 sleeps makes each poll 20 ms.
  EXPECT_EQ(clock.sleeps, 150);
}

TEST(FlushWait, EndsOnThePollAfterTheAnswer) {
  std::atomic<bool> ack{false};
  FakeClock clock;
  clock.on_sleep = [&](std::chrono::milliseconds t) {
    // Polls fall at 80 and 100 ms, so an answer at 90 ms is seen at 100.
    if (t >= 90ms) ack = true;  // the page answers at 90 ms
  };
  EXPECT_TRUE(wait_for_flush_ack(ack, clock.get()));
  EXPECT_EQ(clock.elapsed(), 100ms);

  // `ack` is still true here, and the flag is read before the first sleep, hence no sleeps.
  FakeClock at_once;
  EXPECT_TRUE(wait_for_flush_ack(ack, at_once.get()));
  EXPECT_EQ(at_once.sleeps, 0);
}

namespace {

class ExitTest : public ::testing::Test {
 protected:
  ExitTest() : app(fake, tmp.path(), program_commands()) { EXPECT_TRUE(setup_app(app)); }

  Json call(const std::string& name) {
    bool done = false;
    Json reply;
    EXPECT_TRUE(dispatch_command(app, name, Payload{Json::object()}, "main", [&](bool ok, JsonOut v) {
      EXPECT_TRUE(ok) << to_compact(v);
      reply = to_tree(v);
      done = true;
    }));
    fake.pump_until([&] { return done; });
    return reply;
  }
  void open_canvas() {
    platform::WindowOptions canvas;
    canvas.label = "inspiration-canvas";
    ASSERT_TRUE(fake.create_window(canvas));
  }

  // `app` is built from the other two, so it comes last and is destroyed first.
  test::TempDir tmp;
  platform::FakePlatform fake;
  App app;
};

}  // namespace

TEST_F(ExitTest, WithoutAWhiteboardItExitsAtOnce) {
  FakeClock clock;
  exit_app(app, clock.get());
  EXPECT_EQ(fake.exit_code(), 0);
  EXPECT_EQ(clock.sleeps, 0);
  EXPECT_TRUE(fake.take_events().empty());
}

TEST_F(ExitTest, AnEarlierAcknowledgementDoesNotShortenTheWait) {
  open_canvas();
  EXPECT_TRUE(call("canvas_flush_ack").is_null());
  // Leaves the flag set, so the full wait below shows that `exit_app` clears it before polling.
  ASSERT_TRUE(canvas_flush_acknowledged());
  FakeClock clock;  // nobody answers this time
  exit_app(app, clock.get());
  EXPECT_EQ(clock.elapsed(), 3000ms);
  EXPECT_EQ(fake.exit_code(), 0);
  auto events = fake.take_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].target, "inspiration-canvas");
  EXPECT_EQ(events[0].event, "inspiration:canvas:flush");
  EXPECT_TRUE(events[0].payload.is_null());
}

TEST_F(ExitTest, TheWhiteboardsAnswerEndsTheWait) {
  open_canvas();
  FakeClock clock;
  clock.on_sleep = [&](std::chrono::milliseconds t) {
    // Exact equality works because the third 20 ms sleep lands on 60.
    if (t == 60ms) canvas_flush_acknowledged() = true;
  };
  exit_app(app, clock.get());
  EXPECT_EQ(clock.elapsed(), 60ms);
  EXPECT_EQ(fake.exit_code(), 0);
}

TEST_F(ExitTest, AppExitThroughTheDispatcherRepliesNullAfterRequestingTheExit) {
  EXPECT_TRUE(call("app_exit").is_null());
  EXPECT_EQ(fake.exit_code(), 0);
}
