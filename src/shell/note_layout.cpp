/*
 * Works out which label a note window gets, where and how tall it opens, and when a header drag
 * has come to rest. The label ties these together: its number sets both the search order and the
 * step of the default place. Only DragWatch keeps state from call to call.
 */
#include "shell/note_layout.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "base/pixels.hpp"
#include "shell/shell_texts.hpp"

namespace vq::note {

const std::vector<std::string>& labels() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> out;
    for (int n = 1; n <= kMaxNotes; ++n) out.push_back(fmt::format("note-{}", n));
    return out;
  }();
  return all;
}

std::string route_of(std::string_view label) { return fmt::format("#/note?w={}", label); }

double opening_height(const NoteWin& note) {
  // The height counts only when the width is positive too; a stored 100 opens at 170, a stored 900
  // at 640.
  if (note.w > 0 && note.h > 0) return std::clamp(note.h, kMinHeight, kMaxHeight);
  return kDefaultHeight;
}

namespace {

// The step of a label: (n - 1) × 28 for "note-n", 0 when the label has no number.
double label_offset(std::string_view label) {
  constexpr std::string_view kPrefix = "note-";
  if (!label.starts_with(kPrefix)) return 0;
  std::string_view digits = label.substr(kPrefix.size());
  std::int32_t n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Digits must fill the rest of the label: "note-2x" gets no step.
  if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
  return (static_cast<double>(n) - 1) * 28;
}

}  // namespace

// On a 1920 wide work area at 0,0 with scale 1, "note-2" goes to x = 1920 - 240 - 16 - 28 = 1636
// and y = 56 + 28 = 84.
widget::PxPoint default_position(std::string_view label, const widget::WorkArea& work) {
  const double s = work.scale;
  const double o = label_offset(label);
  const double x = work.left + work.width - kWidth * s - 16 * s - o * s;
  const double y = work.top + (56 + o) * s;
  return {trunc_px(x), trunc_px(y)};
}

bool has_place(const NoteWin& note) { return note.x >= 0 && note.y >= 0; }

LabelChoice choose_label(const std::function<bool(const std::string&)>& busy) {
  LabelChoice choice;
  std::optional<std::string> first_free;
  for (const auto& label : labels()) {
    // The scan goes on past the first free label, so that `busy` is the full count.
    if (busy(label))
      ++choice.busy;
    else if (!first_free)
      first_free = label;
  }
  if (choice.busy < kMaxNotes) choice.label = first_free;
  return choice;
}

static_assert(kMaxNotes == 5, "texts::kTooManyNotes names the limit");
std::string too_many_notes_text() { return texts::kTooManyNotes; }

std::string entry_write_failed_text(std::string_view label) { return fmt::format(texts::kNoteEntryWriteFailed, label); }

DragWatch::DragWatch(std::optional<widget::PxPoint> start)
    : start_(start.value_or(widget::PxPoint{})), previous_(start_) {}

bool DragWatch::poll(std::optional<widget::PxPoint> position, bool left_button_down) {
  ++polls_;
  // An unreadable place counts as rest at the last known one.
  widget::PxPoint now = position.value_or(previous_);
  if (now == previous_) {
    ++still_;
    // Rest is counted while the button is held too, so a release after a long enough pause ends
    // the watch at the next poll.
    if (still_ >= 4 && (still_ >= 30 || moved_) && !left_button_down) return true;
  } else {
    still_ = 0;
    if (now != start_) moved_ = true;
    previous_ = now;
  }
  // The limit holds even with the button still down.
  return polls_ >= kMaxPolls;
}

}  // namespace vq::note
