/*
 * Checks how global shortcuts are registered, changed, refused and dispatched. Each test starts
 * the app on a FakePlatform, changes settings through the page commands, and then compares the
 * platform's registrations with the stored settings and the events sent. A function given to
 * AppFixture prepares the platform before the app starts, which is how a shortcut can already be
 * held by another program when registration happens.
 */
#include "desktop/global_shortcuts.hpp"

#include <gtest/gtest.h>

#include "support/app_fixture.hpp"

namespace vq {
namespace {

// The parse result is used unchecked, so pass only text that is a valid shortcut.
Shortcut key(std::string_view text) { return *parse_hotkey(text); }

std::string stored(test::AppFixture& fx, const std::string& key) {
  return fx.scalar("SELECT value FROM settings WHERE key = '" + key + "'");
}

// Compared as a whole list, so the order counts. The platform names keys by position: the setting
// "alt+c" shows up as "alt+KeyC".
const std::vector<std::string> kDefaults{"alt+KeyC", "alt+KeyF", "alt+KeyG", "alt+KeyQ", "alt+KeyT"};

TEST(GlobalShortcuts, TheStoredShortcutsAreRegisteredAtStart) {
  test::AppFixture fx;
  EXPECT_EQ(fx.platform().registered_hotkeys(), kDefaults);
  auto r = fx.call("hotkey_conflicts");
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value, Json::array());
}

TEST(GlobalShortcuts, OneHeldElsewhereAtStartIsListedAndTheOthersWork) {
  // The hold must be in place before the app starts, since the stored shortcuts are registered
  // during start.
  test::AppFixture fx([](platform::FakePlatform& p) { p.hold_elsewhere(key("alt+g")); });
  // One conflict costs only its own shortcut: four of the five are still registered.
  EXPECT_EQ(fx.platform().registered_hotkeys().size(), 4u);
  auto r = fx.call("hotkey_conflicts");
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(to_compact(r.value), R"([{"combo":"alt+g","action":"灵感库窗口"}])");
  EXPECT_TRUE(fx.platform().press_hotkey(key("alt+t")));
}

// A refused change stores nothing of the shortcuts, keeps the old ones
// registered and still tells the pages what is stored.
TEST(GlobalShortcuts, RefusedChangesKeepTheOldShortcuts) {
  // The error reads hotkey_error/kind/combo/action, with the last part filled only for a
  // duplicate.
  struct Case {
    const char* what;
    Json patch;
    std::string error;
  };
  // The combo is echoed in lower case without spaces but in the order typed: "Q + alt" becomes
  // "q+alt" and still collides with the stored "alt+q". A value that is not text leaves the combo
  // empty.
  const std::vector<Case> cases{
      {"no key", {{"hotkey_new", "alt+"}}, "hotkey_error/bad/alt+/"},
      {"not a key name", {{"hotkey_new", "Alt + Nope"}}, "hotkey_error/bad/alt+nope/"},
      {"not text", {{"hotkey_new", 5}}, "hotkey_error/bad//"},
      {"same as the toggle", {{"hotkey_search", "Q + alt"}}, "hotkey_error/dup/q+alt/唤起 / 收起挂件"},
      {"held by another program", {{"hotkey_quick", "ctrl+k"}}, "hotkey_error/occupied/ctrl+k/"},
  };
  for (const auto& c : cases) {
    // A new app for each case, so that nothing stored by one can hide a failure in the next.
    test::AppFixture fx([](platform::FakePlatform& p) { p.hold_elsewhere(key("ctrl+k")); });
    fx.take_events();
    Json patch = c.patch;
    // An unrelated setting travels along to show that only the shortcuts of a refused patch are
    // dropped.
    patch["opacity"] = 0.5;
    auto r = fx.call("update_settings", {{"patch", patch}});
    EXPECT_EQ(r.error(), c.error) << c.what;
    EXPECT_EQ(fx.platform().registered_hotkeys(), kDefaults) << c.what;
    EXPECT_EQ(stored(fx, "hotkey_new"), "<none>") << c.what;
    EXPECT_EQ(stored(fx, "hotkey_quick"), "<none>") << c.what;
    EXPECT_EQ(stored(fx, "opacity"), "0.5") << c.what << ": the rest of the patch is kept";
    auto events = fx.take_events();
    ASSERT_FALSE(events.empty()) << c.what;
    EXPECT_EQ(events.back().event, "settings:changed") << c.what;
    // The row is missing, as checked above, so "alt+c" is the default and not the refused value.
    EXPECT_EQ(events.back().payload["hotkey_quick"], "alt+c") << c.what;
  }
}

TEST(GlobalShortcuts, AnAcceptedChangeIsAnsweredNormalisedRegisteredAndShownInTheTray) {
  test::AppFixture fx;
  auto r = fx.call("update_settings", {{"patch", {{"hotkey_quick", "Ctrl + Shift + K"}}}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value["hotkey_quick"], "ctrl+shift+k");
  EXPECT_TRUE(fx.platform().press_hotkey(key("ctrl+shift+k")));
  // The old shortcut must be released, not merely joined by the new one.
  EXPECT_FALSE(fx.platform().press_hotkey(key("alt+c")));
  // The tray text is brought up to date through the main loop, so it has to run before the menu is
  // read.
  fx.platform().pump();
  EXPECT_EQ(fx.platform().tray_items()[3].text, "灵感录入 (Ctrl+Shift+K)");
}

// Old shortcuts are unregistered before new ones are taken, so a failure there must leave the
// known state alone.
TEST(GlobalShortcuts, AFailedUnregisterIsReportedAndKeepsTheTables) {
  test::AppFixture fx([](platform::FakePlatform& p) { p.hold_elsewhere(key("alt+g")); });
  fx.platform().fail_next_unregister("bus gone");
  auto r = register_hotkeys(fx.app(), {"alt+1", "alt+2", "alt+3", "alt+4", "alt+5"});
  EXPECT_EQ(r.error(), "注销旧快捷键失败：bus gone");
  // None of the five new shortcuts is alt+g, so this conflict would have vanished had the tables
  // been replaced.
  EXPECT_EQ(to_compact(fx.call("hotkey_conflicts").value), R"([{"combo":"alt+g","action":"灵感库窗口"}])");
}

// Takes all waiting events and keeps only the command types, in order. The other events are lost
// to later checks.
std::vector<std::string> commands_sent(test::AppFixture& fx) {
  std::vector<std::string> sent;
  for (const auto& e : fx.take_events())
    if (e.event == "command") sent.push_back(e.payload["type"].get<std::string>());
  return sent;
}

TEST(GlobalShortcuts, PressesBringTheWidgetAndAskItsPage) {
  struct Case {
    const char* shortcut;
    std::vector<std::string> commands;
  };
  for (const Case& c : {Case{"alt+t", {"new-task"}}, Case{"alt+f", {"open-search"}}}) {
    test::AppFixture fx;
    // Hidden first, so that being visible afterwards can only come from the key press.
    ASSERT_TRUE(fx.platform().hide_window("main"));
    fx.take_events();
    fx.platform().press_hotkey(key(c.shortcut));
    EXPECT_TRUE(fx.platform().window_state("main")->visible) << c.shortcut;
    EXPECT_EQ(commands_sent(fx), c.commands) << c.shortcut;
  }
}

// On a hidden widget the first press only shows it and the mode stays "focus"; later presses
// switch between "expanded" and "focus".
TEST(GlobalShortcuts, TheToggleShowsAHiddenWidgetThenSwitchesItsMode) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.platform().hide_window("main"));
  fx.platform().press_hotkey(key("alt+q"));
  EXPECT_TRUE(fx.platform().window_state("main")->visible);
  EXPECT_EQ(fx.call("get_mode").value, "focus");
  fx.platform().press_hotkey(key("alt+q"));
  EXPECT_EQ(fx.call("get_mode").value, "expanded");
  fx.platform().press_hotkey(key("alt+q"));
  EXPECT_EQ(fx.call("get_mode").value, "focus");
}

TEST(GlobalShortcuts, NothingIsDispatchedWhileTheSettingsPageRecords) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.call("hotkey_suspend", {{"suspend", true}}).ok);
  fx.take_events();
  fx.platform().press_hotkey(key("alt+t"));
  EXPECT_TRUE(commands_sent(fx).empty());
  ASSERT_TRUE(fx.call("hotkey_suspend", {{"suspend", false}}).ok);
  fx.platform().press_hotkey(key("alt+t"));
  // Exactly one command: the press made while suspended is dropped, not held back and sent on
  // resuming.
  EXPECT_EQ(commands_sent(fx), std::vector<std::string>{"new-task"});
}

}  // namespace
}  // namespace vq
