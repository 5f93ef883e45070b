/*
 * Drives the note windows through the app's commands and toggle_notes, then checks two records
 * against each other: the windows the test platform holds and the list stored in the database.
 * Nothing moves by itself here: pump() runs the event loop that builds windows, and advance_time()
 * lets a drag watch poll. A restart of the fixture keeps the store, so what comes back afterwards
 * shows what was really written.
 */
#include "shell/note_windows.hpp"

#include <gtest/gtest.h>

#include "settings/settings_store.hpp"
#include "support/app_fixture.hpp"

namespace vq {
namespace {

using std::chrono::milliseconds;

std::vector<NoteWin> stored_notes(test::AppFixture& fx) {
  return fx.with_db([](Database& db) { return stored_note_windows(db); });
}

// The result points into the list passed in, and is null when the label is absent. Using it within
// one expression on a temporary list is fine, but a pointer kept for later lines needs a named
// vector, as with `stored` below.
const NoteWin* find(const std::vector<NoteWin>& list, std::string_view label) {
  for (const auto& n : list)
    if (n.label == label) return &n;
  return nullptr;
}

// Keeps the platform's own order, and the tests compare against ordered lists.
std::vector<std::string> note_windows(test::AppFixture& fx) {
  std::vector<std::string> out;
  for (const auto& l : fx.platform().window_labels())
    if (l.starts_with("note-")) out.push_back(l);
  return out;
}

// The reply comes back before the window exists. Tests that need the state between the two call
// "note_open" directly and pump later.
test::CallResult open(test::AppFixture& fx, Json args = Json::object()) {
  auto r = fx.call("note_open", args);
  fx.platform().pump();  // the window is built on the next turn of the loop
  return r;
}

TEST(NoteWindows, FiveNotesOpenAndASixthIsRefused) {
  test::AppFixture fx;
  // A fresh store's stand-in note from the legacy keys does not hold "note-1".
  EXPECT_EQ(count_note_windows(fx.app()).stashed, 0);
  // Two quick calls pick two labels before either window exists.
  ASSERT_TRUE(fx.call("note_open").ok);
  ASSERT_TRUE(fx.call("note_open").ok);
  // One pump builds both waiting windows; the loop below adds three more, which reaches the limit
  // of five.
  fx.platform().pump();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(open(fx).ok);
  EXPECT_EQ(note_windows(fx), (std::vector<std::string>{"note-1", "note-2", "note-3", "note-4", "note-5"}));
  auto sixth = open(fx);
  EXPECT_EQ(sixth.error(), "便签最多同时开 5 个，请先关闭部分便签");
  EXPECT_EQ(note_windows(fx).size(), 5u);
  // Counts open notes rather than windows on screen: note-1 is included although its window is
  // still hidden, as checked below.
  EXPECT_EQ(count_note_windows(fx.app()).visible, 5);

  auto first = fx.platform().window_state("note-1");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size, (platform::Size{240, 360}));
  // The first note starts 256 in from the right edge of a 1920 wide area, at x 1664. The second is
  // 28 further left and 28 lower, at (1636, 84).
  EXPECT_EQ(first->position, (platform::Point{1920 - 256, 56}));
  EXPECT_FALSE(first->visible);  // until its page has loaded
  EXPECT_TRUE(first->always_on_top);
  EXPECT_FALSE(first->decorated);
  EXPECT_EQ(fx.platform().window_state("note-2")->position, (platform::Point{1920 - 256 - 28, 84}));

  // Closing one frees its label for the next.
  ASSERT_TRUE(fx.call("note_close", {{"label", "note-3"}}).ok);
  EXPECT_FALSE(fx.platform().has_window("note-3"));
  // Closing also deletes the stored entry, unlike putting a note away with toggle_notes, which
  // keeps it.
  EXPECT_FALSE(find(stored_notes(fx), "note-3"));
  // Labels 1, 2, 4 and 5 are busy, so the lowest free one is note-3. Its entry must carry the new
  // scope and anchor.
  ASSERT_TRUE(open(fx, {{"scope", "folder:7"}, {"anchor", "all"}}).ok);
  auto stored = stored_notes(fx);
  const NoteWin* reused = find(stored, "note-3");
  ASSERT_TRUE(reused);
  EXPECT_EQ(reused->scope, "folder:7");
  EXPECT_EQ(reused->anchor_date, "all");
}

TEST(NoteWindows, PatchChangesScopeAndAnchorOfAnExistingNoteOnly) {
  test::AppFixture fx;
  ASSERT_TRUE(open(fx).ok);
  // Drops the events from opening, so that the empty check below speaks for the failed patch
  // alone.
  fx.take_events();

  auto missing = fx.call("note_patch", {{"label", "note-4"}, {"patch", {{"anchor_date", nullptr}}}});
  EXPECT_EQ(missing.error(), "便签条目 note-4 写入失败");
  EXPECT_FALSE(find(stored_notes(fx), "note-4"));
  EXPECT_TRUE(fx.take_events().empty());

  struct Step {
    Json patch;
    std::string scope;
    std::optional<std::string> anchor;
  };
  // The steps build on each other, so their order matters. A scope of the wrong type (7) leaves
  // the old one, while a malformed text such as "folder:x" falls back to "all". An anchor text
  // that is no date becomes "all", but a number clears it to null. A patch that is not an object
  // changes nothing.
  const Step steps[] = {
      {{{"scope", "cat:personal"}}, "cat:personal", std::nullopt},
      {{{"anchor_date", "2026-03-04"}}, "cat:personal", "2026-03-04"},
      {{{"scope", 7}}, "cat:personal", "2026-03-04"},
      {{{"anchor_date", "none"}}, "cat:personal", "all"},
      {{{"scope", "folder:x"}, {"anchor_date", 3}}, "all", std::nullopt},
      {Json("a string"), "all", std::nullopt},
  };
  for (const auto& step : steps) {
    auto r = fx.call("note_patch", {{"label", "note-1"}, {"patch", step.patch}});
    ASSERT_TRUE(r.ok) << r.error();
    const Json& note = r.value["note_windows"][0];
    EXPECT_EQ(note["scope"], step.scope) << to_compact(step.patch);
    EXPECT_EQ(note["anchor_date"], step.anchor ? Json(*step.anchor) : Json(nullptr)) << to_compact(step.patch);
    // Exactly one event per accepted patch, even when the note ends up unchanged.
    EXPECT_EQ(fx.take_event_names(), std::vector<std::string>{"settings:changed"});
  }
}

TEST(NoteWindows, AHeaderDragStoresThePlaceAndSizeOnceTheNoteRests) {
  test::AppFixture fx;
  ASSERT_TRUE(open(fx).ok);
  auto& pf = fx.platform();
  // The button is down before the drag starts; otherwise the watch could end on the resting window
  // before the release.
  pf.set_pointer({{0, 0}, true, false, false});
  ASSERT_TRUE(fx.call("note_drag", {{"label", "note-1"}}).ok);
  ASSERT_TRUE(pf.move_window("note-1", {300, 200}));
  ASSERT_TRUE(pf.resize_window("note-1", {240, 420}));
  pf.advance_time(milliseconds(2000));
  // Still held: nothing stored yet.
  EXPECT_EQ(find(stored_notes(fx), "note-1")->x, -1);
  pf.set_pointer({{0, 0}, false, false, false});
  // With the button up and the window still, the watch reaches its end within this time and stores
  // place and size together.
  pf.advance_time(milliseconds(500));
  auto stored = stored_notes(fx);
  const NoteWin* n = find(stored, "note-1");
  EXPECT_EQ(n->x, 300);
  EXPECT_EQ(n->y, 200);
  EXPECT_EQ(n->h, 420);
  // The watch has ended: a later move is not stored without a new drag.
  ASSERT_TRUE(pf.move_window("note-1", {500, 500}));
  pf.advance_time(milliseconds(5000));
  EXPECT_EQ(find(stored_notes(fx), "note-1")->x, 300);
  // A note that is not there is not dragged.
  pf.take_calls();
  // The command still succeeds for an unknown note. The call log was emptied just before, so an
  // empty log means the platform was not asked for anything.
  EXPECT_TRUE(fx.call("note_drag", {{"label", "note-5"}}).ok);
  EXPECT_EQ(pf.take_calls(), std::vector<std::string>{});
}

TEST(NoteWindows, ANoteReopensAtItsPlaceSizeAndScopeAfterARestart) {
  test::AppFixture fx;
  ASSERT_TRUE(open(fx).ok);
  ASSERT_TRUE(open(fx).ok);
  // Set before the drag, so the last check also shows that storing the place does not overwrite
  // the scope.
  ASSERT_TRUE(fx.call("note_patch", {{"label", "note-2"}, {"patch", {{"scope", "cat:work"}}}}).ok);
  fx.platform().set_pointer({});
  ASSERT_TRUE(fx.call("note_drag", {{"label", "note-2"}}).ok);
  ASSERT_TRUE(fx.platform().move_window("note-2", {40, 500}));
  ASSERT_TRUE(fx.platform().resize_window("note-2", {240, 200}));
  fx.platform().advance_time(milliseconds(1000));
  ASSERT_TRUE(fx.call("note_close", {{"label", "note-1"}}).ok);

  fx.restart();
  fx.platform().pump();
  EXPECT_EQ(note_windows(fx), std::vector<std::string>{"note-2"});
  auto ws = fx.platform().window_state("note-2");
  EXPECT_EQ(ws->position, (platform::Point{40, 500}));
  // A stored height of 200 lies within the opening bounds of 170 and 640, so it returns unchanged.
  EXPECT_EQ(ws->size, (platform::Size{240, 200}));
  EXPECT_EQ(find(stored_notes(fx), "note-2")->scope, "cat:work");
}

TEST(NoteWindows, NotesPutAwayFromTheTrayAreKeptOverARestartAndComeBack) {
  test::AppFixture fx;
  int heard = 0;
  on_note_count_change(fx.app(), [&] { ++heard; });
  ASSERT_TRUE(open(fx).ok);
  ASSERT_TRUE(open(fx, {{"scope", "cat:other"}}).ok);
  // Moved without a drag, so no watch records it; the stored x of 70 checked later comes from
  // putting the note away.
  ASSERT_TRUE(fx.platform().move_window("note-2", {70, 80}));
  // toggle_notes puts notes away when they are on screen. New windows stay hidden until their page
  // has loaded, so they are shown by hand here.
  for (const auto& l : note_windows(fx)) ASSERT_TRUE(fx.platform().show_window(l));
  EXPECT_GE(heard, 2);

  toggle_notes(fx.app());
  EXPECT_TRUE(note_windows(fx).empty());
  auto counts = count_note_windows(fx.app());
  EXPECT_EQ(counts.visible, 0);
  EXPECT_EQ(counts.stashed, 2);
  // Their label is free meanwhile, so they do not block new notes.
  auto stored = stored_notes(fx);
  ASSERT_EQ(stored.size(), 2u);
  // The cleared flag marks the entry as put away, which is why the restart below does not open its
  // window.
  EXPECT_FALSE(stored[1].visible);
  EXPECT_EQ(stored[1].x, 70);

  fx.restart();
  fx.platform().pump();
  EXPECT_TRUE(note_windows(fx).empty());
  EXPECT_EQ(count_note_windows(fx.app()).stashed, 2);

  // With no note on screen, the same call now works the other way and brings both back.
  toggle_notes(fx.app());
  fx.platform().pump();
  EXPECT_EQ(note_windows(fx), (std::vector<std::string>{"note-1", "note-2"}));
  EXPECT_EQ(fx.platform().window_state("note-2")->position, (platform::Point{70, 80}));
  counts = count_note_windows(fx.app());
  EXPECT_EQ(counts.visible, 2);
  EXPECT_EQ(counts.stashed, 0);
  EXPECT_EQ(find(stored_notes(fx), "note-2")->scope, "cat:other");
}

TEST(NoteWindows, ANewNoteTakesTheLabelOfANotePutAway) {
  test::AppFixture fx;
  ASSERT_TRUE(open(fx).ok);
  ASSERT_TRUE(fx.platform().show_window("note-1"));
  toggle_notes(fx.app());
  // The new note-1 replaces the entry of the one put away, so the stashed count drops to 0 and the
  // old note cannot return.
  ASSERT_TRUE(open(fx, {{"scope", "cat:work"}}).ok);
  EXPECT_EQ(note_windows(fx), std::vector<std::string>{"note-1"});
  EXPECT_EQ(count_note_windows(fx.app()).stashed, 0);
  // Nothing to bring back, and the new note is not touched by trying.
  ASSERT_TRUE(fx.platform().hide_window("note-1"));
  toggle_notes(fx.app());
  EXPECT_EQ(note_windows(fx), std::vector<std::string>{"note-1"});
  // A hidden window must not be taken for a note put away: its entry stays marked as visible.
  EXPECT_TRUE(find(stored_notes(fx), "note-1")->visible);
}

TEST(NoteWindows, TheLegacyNoteOpensAgainWhenItWasOpen) {
  test::AppFixture fx;
  // The values are JSON text, hence the inner quotes around cat:work. They are written straight
  // into the table and take effect at the restart.
  fx.exec(R"(INSERT INTO settings (key, value) VALUES ('note_visible', 'true'), ('note_x', '12'), ('note_y', '34'),
             ('note_scope', '"cat:work"'))");
  fx.restart();
  fx.platform().pump();
  EXPECT_EQ(note_windows(fx), std::vector<std::string>{"note-1"});
  EXPECT_EQ(fx.platform().window_state("note-1")->position, (platform::Point{12, 34}));
  auto stored = stored_notes(fx);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].scope, "cat:work");
}

}  // namespace
}  // namespace vq
