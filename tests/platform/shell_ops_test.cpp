/*
 * Runs the window, dialog and event operations that pages ask for by "plugin:" names, against a
 * fake platform and the embedded manifest. Each test passes a caller's label, a command and its
 * arguments to run_shell_op, then looks at the result and at what the fake recorded. An allowed
 * operation has to reach the fake on the right window, and a refused one must leave no call
 * behind. Reading the record with take_calls or take_events also empties it, so each check sees
 * only what came since the last one.
 */
#include "platform/shell_ops.hpp"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.hpp"

using namespace vq;
using namespace vq::platform;

namespace {

class ShellOps : public ::testing::Test {
 protected:
  // Opens the window most tests act from, then empties the record so that its creation does not
  // show up in the lists of calls they compare. EXPECT is used because an ASSERT returns from the
  // function, which a constructor does not allow.
  ShellOps() {
    WindowOptions canvas;
    canvas.label = "inspiration-canvas";
    canvas.size = {900, 640};
    EXPECT_TRUE(fake.create_window(canvas));
    fake.take_calls();
  }
  // The caller is the label of the window whose page asks. It is passed apart from the arguments,
  // so a label inside args can be checked against it.
  Result<Json> call(const char* caller, const char* command, Json args = Json::object()) {
    return run_shell_op(fake, embedded_manifest(), caller, command, args);
  }
  FakePlatform fake;
};

}  // namespace

// toggle_maximize is called twice with a query between: the first call maximizes, the second
// restores, and the record must show both under their own names. The queries for title, scale and
// maximized state leave no entry in it. Leaving out "label" means the caller's own window.
TEST_F(ShellOps, PagesActOnTheirOwnWindow) {
  ASSERT_TRUE(call("inspiration-canvas", "plugin:window|minimize", {{"label", "inspiration-canvas"}}));
  ASSERT_TRUE(call("inspiration-canvas", "plugin:window|toggle_maximize"));
  EXPECT_EQ(call("inspiration-canvas", "plugin:window|is_maximized").value(), Json(true));
  ASSERT_TRUE(call("inspiration-canvas", "plugin:window|toggle_maximize"));
  ASSERT_TRUE(call("inspiration-canvas", "plugin:window|start_dragging"));
  ASSERT_TRUE(call("inspiration-canvas", "plugin:window|set_title", {{"value", "画布"}}));
  EXPECT_EQ(call("inspiration-canvas", "plugin:window|title").value(), Json("画布"));
  EXPECT_EQ(call("inspiration-canvas", "plugin:window|scale_factor").value(), Json(1));
  EXPECT_EQ(fake.take_calls(),
            (std::vector<std::string>{"minimize_window inspiration-canvas", "maximize_window inspiration-canvas",
                                      "unmaximize_window inspiration-canvas", "start_dragging inspiration-canvas",
                                      "set_title inspiration-canvas"}));
}

// Each case must fail for its own reason: a label that is another window's or not a string, an
// operation or a caller without a grant, or a command that does not have the form of a shell
// operation.
TEST_F(ShellOps, RefusesOtherWindowsAndOperationsNotGranted) {
  struct Case {
    const char* caller;
    const char* command;
    Json args;
  };
  const Case refused[] = {
      // Naming another window than its own.
      {"inspiration-canvas", "plugin:window|minimize", {{"label", "main"}}},
      {"inspiration-canvas", "plugin:window|close", {{"label", 5}}},
      // Operations the manifest does not grant.
      {"inspiration-canvas", "plugin:window|set_size", {{"value", {{"width", 1}, {"height", 1}}}}},
      {"inspiration-canvas", "plugin:window|set_position", Json::object()},
      {"inspiration-canvas", "plugin:window|hide", Json::object()},
      {"main", "plugin:dialog|open", Json::object()},
      // A window the capability does not list.
      {"some-window", "plugin:window|minimize", Json::object()},
      // Not a shell operation at all.
      {"main", "plugin:window", Json::object()},
      {"main", "plugin:|x", Json::object()},
  };
  for (const auto& c : refused) EXPECT_FALSE(call(c.caller, c.command, c.args)) << c.caller << " " << c.command;
  // A failed result alone would not show that nothing happened, so the record must be empty too,
  // and the window named in the first case must not be minimized.
  EXPECT_TRUE(fake.take_calls().empty());
  EXPECT_FALSE(fake.window_state("main")->minimized);
}

// A close request goes to the window's handler first, and its answer of true keeps the window.
// With the handler removed, the same command closes it. The handler refers to a local variable, so
// it must not be called after this test returns.
TEST_F(ShellOps, CloseLetsTheWindowsHandlerDecide) {
  bool asked = false;
  ASSERT_TRUE(fake.set_window_event_handler("inspiration-canvas", [&](const WindowEvent& e) {
    asked = asked || e.kind == WindowEventKind::CloseRequested;
    return true;  // hide instead of closing
  }));
  ASSERT_TRUE(call("inspiration-canvas", "plugin:window|close"));
  EXPECT_TRUE(asked);
  EXPECT_TRUE(fake.has_window("inspiration-canvas"));
  ASSERT_TRUE(fake.set_window_event_handler("inspiration-canvas", nullptr));
  ASSERT_TRUE(call("inspiration-canvas", "plugin:window|close"));
  EXPECT_FALSE(fake.has_window("inspiration-canvas"));
}

TEST_F(ShellOps, QueriesAnswerInPhysicalPixels) {
  // The monitor is given in logical units with scale 2, so 1280x800 must come out as 2560x1600,
  // and the work area's height of 770 as 1540. The window's size and the pointer's position come
  // back with the numbers they were given.
  fake.set_monitors({Monitor{"a", {0, 0, 1280, 800}, {0, 0, 1280, 770}, 2, true}});
  fake.set_pointer(PointerState{{100, 50}, true, false, false});
  // The answers are compared as text, so the order of the keys counts as well as their values.
  EXPECT_EQ(to_compact(call("inspiration-canvas", "plugin:window|inner_size").value()),
            R"({"width":900,"height":640})");
  EXPECT_EQ(to_compact(call("inspiration-canvas", "plugin:window|primary_monitor").value()),
            R"({"name":"a","position":{"x":0,"y":0},"size":{"width":2560,"height":1600},)"
            R"("workArea":{"position":{"x":0,"y":0},"size":{"width":2560,"height":1540}},"scaleFactor":2})");
  EXPECT_EQ(to_compact(call("inspiration-canvas", "plugin:window|cursor_position").value()), R"({"x":100,"y":50})");
  EXPECT_FALSE(call("inspiration-canvas", "plugin:window|is_fullscreen"));  // granted, but not offered here
}

// The target may be a plain label or an object holding one, and a payload left out arrives as
// null. An event name with a space and a call without a target are refused, and neither may add to
// the two events counted below.
TEST_F(ShellOps, PagesSendEventsToOneWindow) {
  ASSERT_TRUE(
      call("main", "plugin:event|emit_to",
           {{"target", "inspiration-main"}, {"event", "inspiration:external:added"}, {"payload", {{"count", 2}}}}));
  ASSERT_TRUE(call("main", "plugin:event|emit_to",
                   {{"target", {{"kind", "AnyLabel"}, {"label", "note-1"}}}, {"event", "x:y"}}));
  EXPECT_FALSE(call("main", "plugin:event|emit_to", {{"target", "main"}, {"event", "bad name"}}));
  EXPECT_FALSE(call("main", "plugin:event|emit_to", {{"event", "x"}}));
  auto events = fake.take_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].target, "inspiration-main");
  EXPECT_EQ(events[0].event, "inspiration:external:added");
  EXPECT_EQ(to_compact(events[0].payload), R"({"count":2})");
  EXPECT_EQ(events[1].target, "note-1");
  EXPECT_TRUE(events[1].payload.is_null());
}
