#include "shell/note_layout.hpp"

#include <gtest/gtest.h>

#include <set>

namespace vq {
namespace {

TEST(NoteLayout, DefaultPlaceStepsEachLabelLeftAndDown) {
  struct Case {
    const char* label;
    widget::WorkArea work;
    widget::PxPoint want;
  };
  const Case cases[] = {
      {"note-1", {0, 0, 1920, 1040, 1.0}, {1664, 56}},  {"note-3", {0, 0, 1920, 1040, 1.0}, {1608, 112}},
      {"note-3", {0, 0, 1920, 1040, 1.5}, {1452, 168}}, {"note-2", {100, 30, 1280, 800, 1.0}, {1096, 114}},
      {"scratch", {0, 0, 1920, 1040, 1.0}, {1664, 56}},
  };
  for (const auto& c : cases) EXPECT_EQ(note::default_position(c.label, c.work), c.want) << c.label;
}

TEST(NoteLayout, OpeningHeightFollowsTheStoredSizeWithinItsBounds) {
  struct Case {
    double w, h, want;
  };
  for (const auto& c :
       {Case{240, 100, 170}, Case{240, 900, 640}, Case{240, 300, 300}, Case{-1, 500, 360}, Case{240, -1, 360}}) {
    NoteWin n;
    n.w = c.w;
    n.h = c.h;
    EXPECT_EQ(note::opening_height(n), c.want) << c.w << " x " << c.h;
  }
}

TEST(NoteLayout, TheFirstFreeLabelIsChosenUntilFiveAreBusy) {
  std::set<std::string> busy{"note-1", "note-3"};
  auto is_busy = [&](const std::string& l) { return busy.count(l) > 0; };
  EXPECT_EQ(note::choose_label(is_busy).label, "note-2");
  busy = {"note-1", "note-2", "note-3", "note-4"};
  EXPECT_EQ(note::choose_label(is_busy).label, "note-5");
  busy.insert("note-5");
  auto full = note::choose_label(is_busy);
  EXPECT_FALSE(full.label);
  EXPECT_EQ(full.busy, 5);
  EXPECT_EQ(note::too_many_notes_text(), "便签最多同时开 5 个，请先关闭部分便签");
}

// Polls until the watch ends; returns how many it took.
int polls_until_done(note::DragWatch& watch, const std::function<widget::PxPoint(int)>& at,
                     const std::function<bool(int)>& button) {
  for (int i = 1; i <= note::DragWatch::kMaxPolls + 5; ++i)
    if (watch.poll(at(i), button(i))) return i;
  return -1;
}

TEST(NoteLayout, DragWatchEndsAfterTheWindowRestsWithTheButtonUp) {
  const widget::PxPoint start{10, 10};
  {
    // A press on the header without a move: thirty quiet polls.
    note::DragWatch watch(start);
    EXPECT_EQ(polls_until_done(
                  watch, [&](int) { return start; }, [](int) { return false; }),
              30);
    EXPECT_EQ(watch.final_position(), start);
  }
  {
    // Moved for five polls, then still: four polls after it stopped.
    note::DragWatch watch(start);
    auto at = [](int i) { return widget::PxPoint{10 + 20 * std::min(i, 5), 10}; };
    EXPECT_EQ(polls_until_done(watch, at, [](int i) { return i <= 5; }), 9);
    EXPECT_EQ(watch.final_position(), (widget::PxPoint{110, 10}));
  }
  {
    // The button held down without a move never ends it before the last poll.
    note::DragWatch watch(start);
    EXPECT_EQ(polls_until_done(
                  watch, [&](int) { return start; }, [](int) { return true; }),
              600);
  }
  {
    // An unreadable place keeps the previous one; an unreadable start counts as (0, 0).
    note::DragWatch watch(std::nullopt);
    EXPECT_FALSE(watch.poll(widget::PxPoint{50, 60}, false));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(watch.poll(std::nullopt, false));
    EXPECT_TRUE(watch.poll(std::nullopt, false));
    EXPECT_EQ(watch.final_position(), (widget::PxPoint{50, 60}));
  }
}

}  // namespace
}  // namespace vq
