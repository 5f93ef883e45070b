// update_settings and the mode commands with their side effects on the widget.
#include <gtest/gtest.h>

#include "settings/settings_store.hpp"
#include "shell/main_window.hpp"
#include "shell/shell_state.hpp"
#include "support/app_fixture.hpp"

namespace vq {
namespace {

using namespace std::chrono_literals;

// store() goes past the command, so neither its event nor its side effects happen; a test that
// needs the widget to follow calls apply_main_window_layout itself. update() runs the command with
// all that comes after it.
class SettingsCommands : public ::testing::Test {
 protected:
  void store(const Json& patch) {
    fx.with_db([&](Database& db) { (void)write_settings_patch(db, patch); });
  }
  // The reply and the one "settings:changed" payload must be the same record.
  Json update(const Json& patch) {
    // Events left from earlier steps are dropped, so the count below covers this call alone.
    fx.take_events();
    auto r = fx.call("update_settings", {{"patch", patch}});
    EXPECT_TRUE(r.ok) << r.error();
    auto events = fx.take_events();
    std::vector<Json> changed;
    for (const auto& e : events)
      if (e.event == "settings:changed") changed.push_back(e.payload);
    EXPECT_EQ(changed.size(), 1u);
    // EXPECT lets the helper run on, and ASSERT cannot be used in a function that returns a value,
    // so front() must be guarded against an empty list.
    if (!changed.empty()) {
      EXPECT_EQ(changed.front(), r.value);
    }
    return r.value;
  }
  platform::WindowState main() { return *fx.platform().window_state("main"); }

  test::AppFixture fx;
};

TEST_F(SettingsCommands, StoresAPatchAndAnswersTheLoadedRecord) {
  Json reply = update({{"opacity", 0.5}});
  EXPECT_EQ(reply.at("opacity"), Json(0.5));
  EXPECT_EQ(fx.call("get_settings").value.at("opacity"), Json(0.5));
}

TEST_F(SettingsCommands, APatchThatIsNoObjectStoresNothingButStillAnswers) {
  Json before = fx.call("get_settings").value;
  for (const Json& patch : {Json(3), Json::array({1, 2}), Json(nullptr)}) EXPECT_EQ(update(patch), before) << patch;
  EXPECT_FALSE(fx.call("update_settings").ok) << "a missing patch is refused";
}

TEST_F(SettingsCommands, AWriteTheDatabaseRefusesIsTheAnswer) {
  // Stands in for a full disk or a read-only file: the upsert fails.
  fx.exec("CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  Json before = fx.call("get_settings").value;
  fx.take_events();
  // The dock starts as right, so a side effect run in spite of the failed write would show as left
  // in the shell state.
  auto r = fx.call("update_settings", {{"patch", {{"opacity", 0.3}, {"dock", "left"}}}});
  EXPECT_EQ(r.error(), "database or disk is full") << "not the old record with ok";
  EXPECT_TRUE(fx.take_events().empty());
  EXPECT_EQ(fx.call("get_settings").value, before);
  EXPECT_EQ(shell_state(fx.app()).dock.get(), "right") << "no side effect of a change that was not stored";
}

TEST_F(SettingsCommands, ABadValueIsStoredAndRepairedOnLoad) {
  Json reply = update({{"locked", "yes"}, {"opacity", "dim"}});
  EXPECT_EQ(reply.at("locked"), Json(false));
  EXPECT_EQ(reply.at("opacity"), fx.call("get_settings").value.at("opacity"));
  // Rows hold JSON text, so a string keeps its quotes; the repair happens in the loaded record and
  // leaves the row as sent.
  EXPECT_EQ(fx.scalar("SELECT value FROM settings WHERE key = 'locked'"), "\"yes\"");
  EXPECT_EQ(fx.scalar("SELECT value FROM settings WHERE key = 'opacity'"), "\"dim\"");
}

TEST_F(SettingsCommands, DockLeavesTheParkedEdgeAndMovesTheWidget) {
  store({{"parked_edge", "right"}, {"pos_x", 500.0}, {"pos_y", 200.0}});
  apply_main_window_layout(fx.app());
  fx.platform().advance_time(1s);
  Json reply = update({{"dock", "left"}});
  EXPECT_EQ(reply.at("dock"), Json("left"));
  EXPECT_EQ(reply.at("parked_edge"), Json("none"));
  // The old place, 500 and 200, is given up: -1 is the default of both coordinates, and the new
  // dock side then decides where the widget goes.
  EXPECT_EQ(reply.at("pos_x"), Json(-1.0));
  EXPECT_EQ(reply.at("pos_y"), Json(-1.0));
  EXPECT_EQ(shell_state(fx.app()).dock.get(), "left");
  fx.platform().advance_time(1s);
  EXPECT_EQ(main().position.x, 10);
  EXPECT_EQ(main().outer_size.width, 320);
}

TEST_F(SettingsCommands, LockingPinsTheWidgetWhereItStands) {
  store({{"parked_edge", "right"}, {"pos_y", 200.0}});
  apply_main_window_layout(fx.app());
  fx.platform().advance_time(1s);
  // The tab spans 1906 to 1920. A 320 wide widget starting at 1906 would end at 2226, so locking
  // has to pull it back to 1600.
  ASSERT_EQ(main().outer_size.width, 14);

  Json reply = update({{"locked", true}});
  EXPECT_EQ(reply.at("parked_edge"), Json("none"));
  // The tab's place, kept inside the work area for a 320 wide widget.
  EXPECT_EQ(reply.at("pos_x"), Json(1920.0 - 320));
  EXPECT_EQ(reply.at("pos_y"), Json(200.0));
  EXPECT_EQ(main().outer_size.width, 320);
  EXPECT_FALSE(shell_state(fx.app()).widget.parking.docked());

  // Written past the command because locking has just cleared the edge; the unlock must then leave
  // it alone.
  store({{"parked_edge", "right"}});
  reply = update({{"locked", false}});
  EXPECT_EQ(reply.at("locked"), Json(false));
  EXPECT_EQ(reply.at("parked_edge"), Json("right")) << "unlocking only stores the flag";
}

TEST_F(SettingsCommands, DecorMarginsLayTheWidgetOutAgain) {
  store({{"pos_x", 300.0}, {"pos_y", 100.0}});
  apply_main_window_layout(fx.app());
  // The second and fourth margins widen the window, 320 + 20 + 40 = 380, and the fourth also
  // shifts it left, from 300 to 260.
  update({{"decor_margins", Json::array({10, 20, 30, 40})}});
  EXPECT_EQ(main().position.x, 300 - 40);
  EXPECT_EQ(main().outer_size.width, 320 + 60);
}

TEST_F(SettingsCommands, ModeAndChannel) {
  EXPECT_EQ(fx.call("get_mode").value, Json("focus"));
  // A number is refused as a mode; an accepted mode answers null, so the change is read back
  // through get_mode.
  EXPECT_FALSE(fx.call("set_mode", {{"mode", 1}}).ok);
  EXPECT_EQ(fx.call("set_mode", {{"mode", "expanded"}}).value, Json(nullptr));
  EXPECT_EQ(fx.call("get_mode").value, Json("expanded"));
  EXPECT_EQ(fx.call("build_channel").value, Json("default"));
}

}  // namespace
}  // namespace vq
