/*
 * Checks the tray menu's texts, what its entries do, and how the app copes without a tray. The
 * tests act through FakePlatform, choosing entries by id, and look at the resulting windows,
 * events and exit code. Menu changes pass through the main loop, so `texts` pumps it before
 * reading. Windows that must appear are hidden first, and old events are taken away before an
 * action whose events are counted.
 */
#include "desktop/tray_menu.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/app_fixture.hpp"

namespace vq {
namespace {

// Gives each entry as "id=text". A separator has no id and becomes "--", so it still holds its
// place in the list.
std::vector<std::string> texts(platform::FakePlatform& platform) {
  platform.pump();
  std::vector<std::string> out;
  for (const auto& item : platform.tray_items()) out.push_back(item.id.empty() ? "--" : item.id + "=" + item.text);
  return out;
}

// The separator is one of the eight. The two entries that have a global shortcut show it in
// brackets.
TEST(TrayMenu, EightEntriesInTheSystemLanguage) {
  test::AppFixture fx;
  EXPECT_EQ(fx.platform().tray_tooltip(), "Velquist");
  EXPECT_EQ(
      texts(fx.platform()),
      (std::vector<std::string>{"show=显示挂件", "note=显示/隐藏便签", "new=新建任务", "idea-quick=灵感录入 (Alt+C)",
                                "inspiration=打开灵感库 (Alt+G)", "settings=设置", "--", "quit=退出"}));
}

TEST(TrayMenu, FollowsTheLanguageSetting) {
  // Set before the app starts, so even the first menu is built in German.
  test::AppFixture fx([](platform::FakePlatform& p) { p.set_system_locale("de_DE.UTF-8"); });
  EXPECT_EQ(texts(fx.platform())[0], "show=Widget anzeigen");
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"language", "en"}}}}).ok);
  EXPECT_EQ(texts(fx.platform()),
            (std::vector<std::string>{"show=Show Widget", "note=Show/Hide Notes", "new=New Task",
                                      "idea-quick=Quick Capture (Alt+C)", "inspiration=Open Idea Library (Alt+G)",
                                      "settings=Settings", "--", "quit=Quit"}));
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"language", "ja"}}}}).ok);
  EXPECT_EQ(texts(fx.platform()).back(), "quit=終了");
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"language", "system"}}}}).ok);
  // "system" returns to the German of the locale and does not stay with the Japanese chosen just
  // before.
  EXPECT_EQ(texts(fx.platform()).back(), "quit=Beenden");
}

TEST(TrayMenu, TheNoteEntryCountsOpenNotes) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"language", "en"}}}}).ok);
  // The notes come in as settings, without any note_open call, and the entry must still count
  // both.
  Json notes = Json::array();
  for (const char* label : {"note-1", "note-2"})
    notes.push_back(
        {{"label", label}, {"x", 10}, {"y", 10}, {"w", 240}, {"h", 300}, {"scope", "all"}, {"visible", true}});
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"note_windows", notes}, {"language", "en"}}}}).ok);
  EXPECT_EQ(texts(fx.platform())[1], "note=Hide All Notes (2)");
}

// One entry has two roles: with notes open it closes them, and after that it brings the same ones
// back. The number in its text covers both states.
TEST(TrayMenu, TheNoteEntryPutsNotesAwayAndBringsThemBack) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"language", "en"}}}}).ok);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(fx.call("note_open", {{"scope", nullptr}, {"anchor", nullptr}}).ok);
  fx.platform().pump();
  // Shown once their pages have loaded.
  for (const char* label : {"note-1", "note-2"}) ASSERT_TRUE(fx.platform().show_window(label));
  EXPECT_EQ(texts(fx.platform())[1], "note=Hide All Notes (2)");
  fx.platform().choose_tray_item("note");
  // The window is gone, not just hidden, yet the entry below still remembers two notes to restore.
  EXPECT_FALSE(fx.platform().has_window("note-1"));
  EXPECT_EQ(texts(fx.platform())[1], "note=Restore Notes (2)");
  fx.platform().choose_tray_item("note");
  // The notes' windows come back through the main loop, so they are looked for only after it has
  // run.
  fx.platform().pump();
  EXPECT_TRUE(fx.platform().has_window("note-1") && fx.platform().has_window("note-2"));
  EXPECT_EQ(texts(fx.platform())[1], "note=Hide All Notes (2)");
}

TEST(TrayMenu, EntriesBringTheWidgetAndAskItsPage) {
  struct Case {
    const char* id;
    const char* command;  // null: none
  };
  for (const Case& c : {Case{"show", nullptr}, Case{"new", "new-task"}, Case{"settings", "open-settings"}}) {
    test::AppFixture fx;
    ASSERT_TRUE(fx.platform().hide_window("main"));
    // Start and hiding may have sent events of their own; only those caused by the entry should
    // count.
    fx.take_events();
    fx.platform().choose_tray_item(c.id);
    EXPECT_TRUE(fx.platform().window_state("main")->visible) << c.id;
    std::vector<std::string> sent;
    for (const auto& e : fx.take_events())
      if (e.event == "command") sent.push_back(e.payload["type"].get<std::string>());
    // The whole list is compared, so "show" must send no command and the other two exactly one.
    EXPECT_EQ(sent, c.command ? std::vector<std::string>{c.command} : std::vector<std::string>{}) << c.id;
  }
}

TEST(TrayMenu, AClickOnTheIconShowsTheWidget) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.platform().hide_window("main"));
  fx.platform().click_tray_icon();
  EXPECT_TRUE(fx.platform().window_state("main")->visible);
}

TEST(TrayMenu, QuitLetsAnOpenWhiteboardSaveFirst) {
  test::AppFixture fx;
  // The label alone makes this window the whiteboard to the app; no page runs in it, so the test
  // answers in its place.
  platform::WindowOptions canvas;
  canvas.label = "inspiration-canvas";
  ASSERT_TRUE(fx.platform().create_window(canvas));
  fx.take_events();
  fx.platform().choose_tray_item("quit");
  // The whiteboard's page answers once it has saved; then the program ends.
  bool asked = false;
  // At most 500 rounds with 10 ms of sleep each, so a quit that never finishes fails after about
  // five seconds and does not hang.
  for (int i = 0; i < 500 && !fx.platform().exit_code(); ++i) {
    fx.platform().pump();
    for (const auto& e : fx.take_events()) {
      // Only a flush request addressed to the whiteboard's own window counts.
      if (e.event != "inspiration:canvas:flush" || e.target != "inspiration-canvas") continue;
      asked = true;
      EXPECT_FALSE(fx.platform().exit_code()) << "the program waits for the whiteboard";
      // This answer lets the quit go on; it is given only after checking that no exit code has
      // been set yet.
      ASSERT_TRUE(fx.call("canvas_flush_ack").ok);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(asked);
  EXPECT_EQ(fx.platform().exit_code(), 0);
}

// The tray is refused before the app starts, so a finished fixture already shows that start-up
// survives it. The language change then covers a later menu update with no tray to receive it.
TEST(TrayMenu, NoTrayHostIsNotFatal) {
  test::AppFixture fx([](platform::FakePlatform& p) { p.refuse_tray(true); });
  EXPECT_FALSE(fx.platform().has_tray());
  EXPECT_TRUE(fx.call("update_settings", {{"patch", {{"language", "en"}}}}).ok);
}

}  // namespace
}  // namespace vq
