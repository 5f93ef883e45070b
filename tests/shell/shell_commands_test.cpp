#include <gtest/gtest.h>

#include "support/app_fixture.hpp"

namespace vq {
namespace {

TEST(ShellCommands, OpenTaskDetailBringsTheWidgetAndAsksItToOpenTheTask) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.platform().hide_window("main"));
  fx.take_events();
  auto r = fx.call("open_task_detail", {{"taskId", "no-such-task"}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value, Json(nullptr));
  EXPECT_TRUE(fx.platform().window_state("main")->visible);
  bool asked = false;
  for (const auto& e : fx.take_events())
    if (e.event == "command") {
      EXPECT_EQ(to_compact(e.payload), R"({"type":"open-task","taskId":"no-such-task"})");
      asked = true;
    }
  EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace vq
