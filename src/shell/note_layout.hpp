#pragma once
// Sticky-note windows: labels, sizes, the default place and the end of a
// header drag. Pure arithmetic, no toolkit.
//
// Units as for the widget (widget_geometry.hpp): the toolkit's coordinates
// are what a note stores as its place and size, with scale 1.0.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_record.hpp"
#include "shell/widget_geometry.hpp"

namespace vq::note {

inline constexpr int kMaxNotes = 5;
inline constexpr double kWidth = 240;
inline constexpr double kMinHeight = 170;
inline constexpr double kMaxHeight = 640;
inline constexpr double kDefaultHeight = 360;
inline constexpr std::string_view kTitle = "轻便签";

// "note-1" … "note-5".
const std::vector<std::string>& labels();

// "#/note?w=note-2"
std::string route_of(std::string_view label);

// The inner height a note opens with: its stored height within 170..640 when
// it has a stored size, else 360.
double opening_height(const NoteWin& note);

// Where a note without a stored place goes: 16 logical pixels from the right
// edge of the work area and 56 below its top, each further label 28 further
// left and down.
widget::PxPoint default_position(std::string_view label, const widget::WorkArea& work);

// A stored place is used when both coordinates are zero or more.
bool has_place(const NoteWin& note);

// The first label that `busy` does not claim, and how many it claims; none
// when more than four are busy.
struct LabelChoice {
  std::optional<std::string> label;
  int busy = 0;
};
LabelChoice choose_label(const std::function<bool(const std::string&)>& busy);

// The refusal of a sixth note.
std::string too_many_notes_text();
// The refusal of a change to a note that has no record, or that could not be stored.
std::string entry_write_failed_text(std::string_view label);

// Polls of a note window after its header was pressed: the place is final
// once it has rested four polls after a move, or thirty without one, with the
// left button up; or after 600 polls.
class DragWatch {
 public:
  static constexpr int kMaxPolls = 600;
  static constexpr std::chrono::milliseconds kPollGap{100};

  // `start` is the window's place when the drag began (none: unreadable).
  explicit DragWatch(std::optional<widget::PxPoint> start);
  // One poll; `position` is none when it could not be read. True when the
  // watch is over.
  bool poll(std::optional<widget::PxPoint> position, bool left_button_down);
  widget::PxPoint final_position() const { return previous_; }

 private:
  widget::PxPoint start_;
  widget::PxPoint previous_;
  int polls_ = 0;
  int still_ = 0;
  bool moved_ = false;
};

}  // namespace vq::note
