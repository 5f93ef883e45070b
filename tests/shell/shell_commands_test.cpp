/*
 * Sends two shell commands through the app fixture and checks both the answer the page gets and
 * the traces left on the test platform: window state, emitted events and dialogs shown.
 */
#include <gtest/gtest.h>

#include "support/app_fixture.hpp"

namespace vq {
namespace {

TEST(ShellCommands, OpenTaskDetailBringsTheWidgetAndAsksItToOpenTheTask) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.platform().hide_window("main"));
  // Drops the events queued so far, so the loop below sees only what open_task_detail emits.
  fx.take_events();
  auto r = fx.call("open_task_detail", {{"taskId", "no-such-task"}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value, Json(nullptr));
  EXPECT_TRUE(fx.platform().window_state("main")->visible);
  // The payload is compared only inside the loop, so without this flag the test would pass when no
  // command event came at all.
  bool asked = false;
  for (const auto& e : fx.take_events())
    if (e.event == "command") {
      EXPECT_EQ(to_compact(e.payload), R"({"type":"open-task","taskId":"no-such-task"})");
      asked = true;
    }
  EXPECT_TRUE(asked);
}

TEST(ShellCommands, PickFilesAnswersThePathsOrNothing) {
  test::AppFixture app;
  auto r = app.call("pick_files");
  ASSERT_TRUE(r.ok) << r.error();
  // No dialog answer is queued for this call: the command still succeeds, with an empty array
  // rather than null.
  EXPECT_EQ(r.value, Json::array());
  app.platform().queue_dialog_answer(std::vector<std::filesystem::path>{"/a/b.txt", "/c d/e.png"});
  r = app.call("pick_files");
  EXPECT_EQ(r.value, Json::parse(R"(["/a/b.txt","/c d/e.png"])"));
  auto shown = app.platform().dialogs_shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, platform::FileDialog::Kind::OpenFiles);
  EXPECT_TRUE(shown[0].multiple);
}

}  // namespace
}  // namespace vq
