// The idea windows in the running program (fake platform): built on first
// use, shown once their page loaded, hidden on close, their place kept in
// window.json; quick capture; drops.
#include "inspiration/idea_windows.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "desktop/tray_menu.hpp"
#include "inspiration/idea_window_state.hpp"
#include "program/page_load.hpp"
#include "support/app_fixture.hpp"

namespace vq {
namespace {

using platform::PageLoad;
using platform::WindowEvent;
using platform::WindowEventKind;

// Drives the whole program over the fake platform, where windows appear when the test pumps and a
// page counts as loaded when the test calls on_page_loaded. Opening a window here thus takes three
// steps in order: the command, a pump that builds the window, and the report that its page
// finished. Events pile up until taken, so a test that counts them first empties the list.
class IdeaWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.platform().pump();
    // The quick-capture window is made once the widget's page has drawn its first rows.
    EXPECT_FALSE(app.platform().has_window("inspiration-quick"));
    // The order matters: the main page finishes, then reports its rows, and the next pump builds
    // the quick-capture window that was absent just before. Taking the events last keeps those of
    // the start out of each test's counts.
    on_page_loaded(app.app(), "main", PageLoad::Finished);
    EXPECT_TRUE(app.call_from("main", "widget_rows_shown").ok);
    app.platform().pump();
    app.take_events();
  }
  std::filesystem::path state_file() { return app.data_dir() / "inspiration" / "window.json"; }
  // Empties the whole list, not just the events of this name: the others are dropped, so a test
  // that needs two names from one step must call take_events itself.
  std::vector<platform::RecordedEvent> events_named(std::string_view name) {
    std::vector<platform::RecordedEvent> out;
    for (auto& e : app.take_events())
      if (e.event == name) out.push_back(std::move(e));
    return out;
  }
  // False for a window that does not exist as well as for a hidden one, so a test that must tell
  // them apart also asks has_window.
  bool visible(std::string_view label) {
    auto s = app.platform().window_state(label);
    return s && s->visible;
  }
  // A failed ASSERT in here leaves only this helper; the calling test goes on.
  void open_library() {
    ASSERT_TRUE(app.call("inspiration_open_main").ok);
    app.platform().pump();
    on_page_loaded(app.app(), "inspiration-main", PageLoad::Finished);
  }
  test::AppFixture app;
};

TEST_F(IdeaWindowsTest, LibraryShowsOnlyOnceItsPageLoadedAndGetsTheLastIdeaToLocate) {
  ASSERT_TRUE(app.call("idea_open_in_main", {{"id", "11111111-1111-4111-8111-111111111111"}}).ok);
  app.platform().pump();
  ASSERT_TRUE(app.platform().has_window("inspiration-main"));
  EXPECT_FALSE(visible("inspiration-main"));
  // Still loading: the newer id replaces the older.
  ASSERT_TRUE(app.call("idea_open_in_main", {{"id", "22222222-2222-4222-8222-222222222222"}}).ok);
  app.platform().pump();
  // This also clears the list, so the two events counted below come from the page load alone.
  EXPECT_TRUE(events_named("inspiration:idea:locate").empty());

  on_page_loaded(app.app(), "inspiration-main", PageLoad::Finished);
  EXPECT_TRUE(visible("inspiration-main"));
  // The order is part of the check: the page is told it is visible before it is told which idea to
  // locate. With two events in all, the id starting 1111 was dropped, not sent late.
  auto events = app.take_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event, "inspiration:main:visibility");
  EXPECT_EQ(events[0].payload, (Json{{"visible", true}}));
  EXPECT_EQ(events[1].target, "inspiration-main");
  EXPECT_EQ(events[1].payload, (Json{{"id", "22222222-2222-4222-8222-222222222222"}}));

  // Once loaded, a locate goes at once.
  ASSERT_TRUE(app.call("idea_open_in_main", {{"id", "33333333-3333-4333-8333-333333333333"}}).ok);
  EXPECT_EQ(events_named("inspiration:idea:locate").size(), 1u);
}

TEST_F(IdeaWindowsTest, CloseHidesSavesAndAnnounces) {
  open_library();
  app.take_events();
  // The close request is answered by hiding: the window still exists afterwards, so opening the
  // library again need not load its page anew.
  EXPECT_TRUE(
      app.platform().raise_window_event("inspiration-main", WindowEvent{WindowEventKind::CloseRequested, {}, {}}));
  EXPECT_TRUE(app.platform().has_window("inspiration-main"));
  EXPECT_FALSE(visible("inspiration-main"));
  auto vis = events_named("inspiration:main:visibility");
  ASSERT_EQ(vis.size(), 1u);
  EXPECT_EQ(vis[0].payload, (Json{{"visible", false}}));
  EXPECT_TRUE(load_idea_window_state(state_file()).w.has_value());
  EXPECT_FALSE(app.call("idea_external_route").value.is_string());
}

TEST_F(IdeaWindowsTest, MovesAreSavedFromATimerAndRestoredAfterARestart) {
  open_library();
  // Taken after the library opened and before the move, so that a return to this number means the
  // timer started by the move has gone.
  const auto timers_before = app.platform().running_timers();
  app.platform().raise_window_event("inspiration-main", WindowEvent{WindowEventKind::Moved, {300, 40}, {}});
  // The move itself writes nothing. The file appears within the first 400 ms of fake time, and the
  // next 400 ms without a move end the timer.
  EXPECT_FALSE(std::filesystem::exists(state_file()));
  app.platform().advance_time(std::chrono::milliseconds(400));
  MainWinState saved = load_idea_window_state(state_file());
  EXPECT_EQ(saved.x, 300);
  EXPECT_EQ(saved.y, 40);
  app.platform().advance_time(std::chrono::milliseconds(400));
  EXPECT_EQ(app.platform().running_timers(), timers_before) << "the saver ends after a quiet spell";

  // SetUp does not run again for the restarted program, so the pump and the page load are repeated
  // here; the position can then only come from the saved file.
  app.restart();
  app.platform().pump();
  open_library();
  auto state = app.platform().window_state("inspiration-main");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->position, (platform::Point{300, 40}));
}

// GTK reports a hidden window as centred: quitting from the tray with both
// windows closed keeps the places they were closed at.
TEST_F(IdeaWindowsTest, QuitKeepsThePlacesClosedWindowsWereClosedAt) {
  open_library();
  ASSERT_TRUE(app.call("inspiration_open_canvas", {{"id", "11111111-1111-4111-8111-111111111111"}}).ok);
  app.platform().pump();
  on_page_loaded(app.app(), "inspiration-canvas", PageLoad::Finished);
  ASSERT_TRUE(visible("inspiration-canvas"));
  for (auto [label, place] : {std::pair{"inspiration-main", platform::Point{100, 30}},
                              std::pair{"inspiration-canvas", platform::Point{50, 60}}}) {
    ASSERT_TRUE(app.platform().move_window(label, place));
    app.platform().raise_window_event(label, WindowEvent{WindowEventKind::CloseRequested, {}, {}});
    ASSERT_FALSE(visible(label));
  }
  // Stands in for the false report: both windows are hidden by now, and a save that asked for
  // their present position would store 330, 20 and 190, 100.
  ASSERT_TRUE(app.platform().move_window("inspiration-main", {330, 20}));
  ASSERT_TRUE(app.platform().move_window("inspiration-canvas", {190, 100}));

  // What the tray's quit and the exit path save.
  save_idea_canvas_state(app.app());
  save_idea_main_state(app.app());
  MainWinState saved = load_idea_window_state(state_file());
  EXPECT_EQ(saved.x, 100);
  EXPECT_EQ(saved.y, 30);
  ASSERT_TRUE(saved.canvas.has_value());
  EXPECT_EQ(saved.canvas->x, 50);
  EXPECT_EQ(saved.canvas->y, 60);
}

TEST_F(IdeaWindowsTest, UnreadableStateFileGivesDefaultsAndIsRewritten) {
  std::filesystem::create_directories(state_file().parent_path());
  // The key x appears twice, which makes the whole file unreadable. Its pin is therefore not taken
  // over either, and the window opens unpinned at the default size.
  std::ofstream(state_file()) << R"({"x": 10, "x": 10, "pin": true})";
  open_library();
  auto state = app.platform().window_state("inspiration-main");
  ASSERT_TRUE(state);
  EXPECT_FALSE(state->always_on_top);
  EXPECT_EQ(state->size, (platform::Size{620, 760}));
  auto pinned = app.call("inspiration_toggle_pin");
  ASSERT_TRUE(pinned.ok);
  // Toggling starts from the default false, not from the true in the damaged file, and the result
  // replaces that file at once.
  EXPECT_EQ(pinned.value, true);
  EXPECT_TRUE(load_idea_window_state(state_file()).pin);
}

TEST_F(IdeaWindowsTest, PinWithoutWindow) {
  EXPECT_EQ(app.call("inspiration_pin_state").value, false);
  auto r = app.call("inspiration_toggle_pin");
  EXPECT_FALSE(r.ok);
  // A failed call carries its error text in value.
  EXPECT_EQ(r.value, "灵感窗口未创建");
}

TEST_F(IdeaWindowsTest, CanvasRequestedWhileLoadingIsTakenOnce) {
  ASSERT_TRUE(app.call("inspiration_open_canvas", {{"id", "a"}}).ok);
  ASSERT_TRUE(app.call("inspiration_open_canvas", {{"id", "b"}}).ok);
  app.platform().pump();
  EXPECT_FALSE(visible("inspiration-canvas"));
  on_page_loaded(app.app(), "inspiration-canvas", PageLoad::Finished);
  EXPECT_TRUE(visible("inspiration-canvas"));
  // The request for b replaced the one for a, and taking it clears it, so a page that asks twice
  // does not open the same canvas again.
  EXPECT_EQ(app.call("inspiration_take_pending_canvas").value, "b");
  EXPECT_EQ(app.call("inspiration_take_pending_canvas").value, nullptr);
  ASSERT_TRUE(app.call("inspiration_open_canvas", {{"id", "c"}}).ok);
  // Nothing has taken events since SetUp, so a count of one also shows that a and b were left for
  // the page to fetch and not sent as events.
  auto open = events_named("inspiration:canvas:open");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].payload, (Json{{"id", "c"}}));
}

TEST_F(IdeaWindowsTest, SelectionRoutesFilesOnlyWhileLibraryShows) {
  open_library();
  const std::string idea = "0b6e7c52-3f1a-4c1e-9d2a-5a8f0c9e1b27";
  EXPECT_FALSE(app.call("idea_report_selection", {{"id", "../x"}}).ok);
  ASSERT_TRUE(app.call("idea_report_selection", {{"id", idea}}).ok);
  EXPECT_EQ(app.call("idea_external_route").value, idea);
  app.platform().raise_window_event("inspiration-main", WindowEvent{WindowEventKind::CloseRequested, {}, {}});
  // Hiding the library suspends the route but keeps the selection: once shown again, the same id
  // is back without a new report.
  EXPECT_EQ(app.call("idea_external_route").value, nullptr);
  ASSERT_TRUE(app.call("inspiration_open_main").ok);
  EXPECT_EQ(app.call("idea_external_route").value, idea);
}

TEST_F(IdeaWindowsTest, QuickCaptureFromTrayOpensAtPointerAndHidesOnFocusLoss) {
  ASSERT_TRUE(app.platform().has_window("inspiration-quick")) << "made hidden after the widget's first rows";
  on_page_loaded(app.app(), "inspiration-quick", PageLoad::Finished);
  // Unlike the library, this window stays hidden when its page finishes loading; it waits for a
  // request.
  EXPECT_FALSE(visible("inspiration-quick"));
  app.platform().set_pointer({{100, 100}});
  on_tray_menu_event(app.app(), "idea-quick");
  EXPECT_TRUE(visible("inspiration-quick"));
  auto state = app.platform().window_state("inspiration-quick");
  // The panel opens 14 to the right of the pointer and 12 below it: 100 + 14 and 100 + 12.
  EXPECT_EQ(state->position, (platform::Point{114, 112}));
  EXPECT_EQ(state->size, (platform::Size{420, 54}));
  auto shows = events_named("inspiration:quick:show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].target, "inspiration-quick");

  app.platform().raise_window_event("inspiration-quick", WindowEvent{WindowEventKind::FocusLost, {}, {}});
  EXPECT_FALSE(visible("inspiration-quick"));

  // An idea taken from the panel to the library hides the panel first.
  on_tray_menu_event(app.app(), "idea-quick");
  ASSERT_TRUE(app.call("idea_open_in_main", {{"id", "11111111-1111-4111-8111-111111111111"}}).ok);
  // Checked without a pump, so the panel is hidden by the command itself, before the library's
  // window is built.
  EXPECT_FALSE(visible("inspiration-quick"));
}

TEST_F(IdeaWindowsTest, TrayOpensTheLibrary) {
  on_tray_menu_event(app.app(), "inspiration");
  app.platform().pump();
  on_page_loaded(app.app(), "inspiration-main", PageLoad::Finished);
  EXPECT_TRUE(visible("inspiration-main"));
}

TEST_F(IdeaWindowsTest, DropsReachTheOwningPage) {
  auto missing = app.call("inspiration_drop_install");
  EXPECT_EQ(missing.value, "拖拽目标窗口未创建");
  open_library();
  ASSERT_TRUE(app.call("inspiration_drop_install", {{"label", "inspiration-main"}}).ok);
  app.take_events();

  using platform::DragStep;
  // Text that is no address: refused, and not a single event.
  platform::DragOffer text{{}, std::nullopt, "just words"};
  EXPECT_FALSE(app.platform().raise_drag("inspiration-main", {DragStep::Enter, {1, 1}, false, text}));
  // The leave that ends a refused drag is swallowed too, or the page would hear the end of a drag
  // it never saw begin.
  EXPECT_FALSE(app.platform().raise_drag("inspiration-main", {DragStep::Leave, {}, false, {}}));
  EXPECT_TRUE(app.take_events().empty());

  auto dropped = app.data_dir().parent_path() / "dropped.txt";
  std::ofstream(dropped) << "hi";
  // Refused because nothing has been dropped yet; the same call succeeds at the end, so it is the
  // drag that opens this path to the page.
  EXPECT_FALSE(app.call("inspiration_read_file_base64", {{"path", dropped.string()}}).ok);
  platform::DragOffer files{{dropped.string(), "/tmp/b"}, std::nullopt, std::nullopt};
  EXPECT_TRUE(app.platform().raise_drag("inspiration-main", {DragStep::Enter, {5, 6}, false, files}));
  app.platform().raise_drag("inspiration-main", {DragStep::Over, {7, 8}, false, {}});
  app.platform().raise_drag("inspiration-main", {DragStep::Drop, {9, 10}, true, files});
  auto drops = events_named("inspiration:drop");
  ASSERT_EQ(drops.size(), 3u);
  for (const auto& d : drops) EXPECT_EQ(d.target, "inspiration-main");
  EXPECT_EQ(drops[0].payload["paths"].size(), 2u);
  // Paths come with the enter; the moves over the window carry none, so the page has to remember
  // them.
  EXPECT_FALSE(drops[1].payload.contains("paths"));
  EXPECT_EQ(drops[2].payload["shift"], true);
  // The page may read what was dropped on it (whiteboard cards embed files).
  EXPECT_TRUE(app.call("inspiration_read_file_base64", {{"path", dropped.string()}}).ok);
}

}  // namespace
}  // namespace vq
