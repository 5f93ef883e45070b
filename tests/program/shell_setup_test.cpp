#include <gtest/gtest.h>

#include <algorithm>

#include "app/app.hpp"
#include "platform/fake/fake_platform.hpp"
#include "program/page_load.hpp"
#include "program/program_commands.hpp"
#include "program/setup.hpp"
#include "settings/settings_store.hpp"
#include "shell/note_windows.hpp"
#include "support/app_fixture.hpp"
#include "support/temp_dir.hpp"

using namespace vq;

namespace {

bool contains(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Stores a settings patch the way an earlier run of the program would have.
void store_settings(const std::filesystem::path& dir, const Json& patch) {
  platform::FakePlatform fake;
  App app(fake, dir, program_commands());
  ASSERT_TRUE(setup_app(app));
  app.state().with_db([&](Database& db) { (void)write_settings_patch(db, patch); });
}

}  // namespace

TEST(ShellSetup, TheWidgetWindowMustExist) {
  test::TempDir tmp;
  platform::FakePlatform fake;
  ASSERT_TRUE(fake.destroy_window("main"));
  App app(fake, tmp.path(), program_commands());
  auto s = setup_app(app);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "window main not found");
}

TEST(ShellSetup, PinnedWidgetIsOnTopFromTheStart) {
  test::TempDir tmp;
  for (bool pinned : {false, true}) {
    store_settings(tmp.path(), Json{{"win_pinned", pinned}});
    platform::FakePlatform fake;
    App app(fake, tmp.path(), program_commands());
    ASSERT_TRUE(setup_app(app));
    EXPECT_EQ(contains(fake.take_calls(), "set_always_on_top(true) main"), pinned);
    EXPECT_EQ(fake.window_state("main")->always_on_top, pinned);
  }
}

TEST(ShellSetup, VisibleNotesReopenAndNotesPutAwayStayPutAway) {
  test::TempDir tmp;
  Json notes = Json::array();
  for (auto [label, visible] : {std::pair{"note-1", true}, {"note-2", false}, {"note-3", true}})
    notes.push_back(Json{{"label", label},
                         {"x", 1},
                         {"y", 2},
                         {"w", 200},
                         {"h", 300},
                         {"scope", "all"},
                         {"anchor_date", nullptr},
                         {"visible", visible}});
  store_settings(tmp.path(), Json{{"note_windows", notes}});

  platform::FakePlatform fake;
  App app(fake, tmp.path(), program_commands());
  ASSERT_TRUE(setup_app(app));
  fake.pump();
  EXPECT_TRUE(fake.has_window("note-1"));
  EXPECT_FALSE(fake.has_window("note-2"));
  EXPECT_TRUE(fake.has_window("note-3"));
  EXPECT_EQ(count_note_windows(app).stashed, 1);
  auto kept = app.state().with_db([](Database& db) { return load_settings(db).note_windows; });
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_FALSE(kept[1].visible);
}

TEST(PageLoad, AWindowIsShownOnceItsPageHasLoaded) {
  test::TempDir tmp;
  platform::FakePlatform fake;
  App app(fake, tmp.path(), program_commands());
  platform::WindowOptions quick;
  quick.label = "inspiration-quick";
  quick.visible = false;
  ASSERT_TRUE(fake.create_window(quick));
  fake.take_calls();

  on_page_loaded(app, "main", platform::PageLoad::Started);
  EXPECT_FALSE(fake.window_state("main")->visible);
  on_page_loaded(app, "main", platform::PageLoad::Finished);
  EXPECT_TRUE(fake.window_state("main")->visible);
  // Already visible: nothing more to do.
  on_page_loaded(app, "main", platform::PageLoad::Finished);
  // The quick-capture window stays hidden until asked for.
  on_page_loaded(app, "inspiration-quick", platform::PageLoad::Finished);
  EXPECT_FALSE(fake.window_state("inspiration-quick")->visible);
  on_page_loaded(app, "gone", platform::PageLoad::Finished);
  EXPECT_EQ(fake.take_calls(), std::vector<std::string>{"show_window main"});
  // A page loaded again (a fresh view, a crashed web process) leaves its
  // window hidden: a toast dismissed before is not shown empty.
  platform::WindowOptions toast;
  toast.label = "reminder-toast";
  toast.visible = false;
  ASSERT_TRUE(fake.create_window(toast));
  fake.take_calls();
  on_page_loaded(app, "reminder-toast", platform::PageLoad::Reloaded);
  EXPECT_FALSE(fake.window_state("reminder-toast")->visible);
}

// The quick-capture window's page would load in the widget's web process while
// that one reads and draws a large first list: it is made once the widget says
// its rows are drawn, or kStartHoldLimit after the widget's page loaded.
TEST(PageLoad, TheQuickCaptureWindowWaitsForTheWidgetsFirstRows) {
  enum class Then { RowsShown, RowsShownFromAnotherWindow, HoldLimitPassed };
  for (Then then : {Then::RowsShown, Then::RowsShownFromAnotherWindow, Then::HoldLimitPassed}) {
    SCOPED_TRACE(static_cast<int>(then));
    test::AppFixture fx;
    auto& fake = fx.platform();
    on_page_loaded(fx.app(), "main", platform::PageLoad::Finished);
    fake.pump();
    EXPECT_FALSE(fake.has_window("inspiration-quick")) << "made before the widget's rows";
    if (then == Then::HoldLimitPassed) {
      fake.advance_time(kStartHoldLimit - std::chrono::milliseconds(1));
      fake.pump();
      EXPECT_FALSE(fake.has_window("inspiration-quick"));
      fake.advance_time(std::chrono::milliseconds(1));
    } else {
      ASSERT_TRUE(fx.call_from(then == Then::RowsShown ? "main" : "note-1", "widget_rows_shown").ok);
    }
    fake.pump();
    EXPECT_EQ(fake.has_window("inspiration-quick"), then != Then::RowsShownFromAnotherWindow);
    // Said again, or the page loaded again: still the one window, made once.
    ASSERT_TRUE(fx.call("widget_rows_shown").ok);
    on_page_loaded(fx.app(), "main", platform::PageLoad::Reloaded);
    fake.advance_time(kStartHoldLimit);
    fake.pump();
    EXPECT_TRUE(fake.has_window("inspiration-quick"));
  }
}
