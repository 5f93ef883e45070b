#pragma once
// Where a dropped widget goes, when a drag has ended, and which resize is
// worth storing.
//
// How the caller drives it:
// - Drag end: after the platform's move has begun, poll every 200 ms with a
//   DragEndWatch (window position, left button state) until poll() says the
//   drag is over; log drag_end_log_line() and hand last_position() to
//   WidgetParking::drag_ended(), as does the page's own report of the drop.
//   WidgetParking checks docked/own moves/mode/locked and calls decide_snap().
// - Resize: WidgetParking::window_resized() gives the size to store, if any.
//   Keep only the newest one and store size_patch() of it from a 400 ms
//   repeating timer; stop the timer after a period with nothing new.
// - free_content_position() also serves the settings command's lock step.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "shell/widget_geometry.hpp"

namespace vq::widget {

inline constexpr double kSnapDistance = 24;        // logical
inline constexpr double kFocusWidthTolerance = 2;  // logical

struct LogicalPoint {
  double x = 0;
  double y = 0;
};

// Content position (logical) of a focus-mode widget whose outer top-left is at
// (outer_x, outer_y), kept inside the work area. The content height is the
// outer height less the margins, at least 420; 620 when the height is unknown.
LogicalPoint free_content_position(double outer_x, double outer_y, const WorkArea& work, const Margins& margins,
                                   std::optional<std::int32_t> outer_height);

struct SnapDecision {
  bool park = false;        // the caller lays the widget out after saving
  std::string parked_edge;  // "left", "right" or "none"
  double pos_x = -1;        // logical; -1 when parked
  double pos_y = -1;        // logical
  Json patch() const;       // {"parked_edge", "pos_x", "pos_y"}
};

struct SnapInput {
  double x = 0;  // physical outer position of the dropped window
  double y = 0;
  WorkArea work;
  Margins margins;                           // logical, from the settings
  std::optional<std::int32_t> outer_height;  // physical
  double stored_pos_y = -1;                  // the `pos_y` setting
};

// Within 24 logical pixels of a side of the work area (left first, beyond the
// edge too): park there; elsewhere: remember the position.
SnapDecision decide_snap(const SnapInput& in);

// Watches a user's drag of the window through 200 ms polls.
class DragEndWatch {
 public:
  static constexpr int kMaxPolls = 300;
  static constexpr std::chrono::milliseconds kPollGap{200};

  // One poll; `position` is none when it could not be read. True when the
  // drag is over: the same position three polls in a row with the button up,
  // or the polls have run out.
  bool poll(std::optional<PxPoint> position, bool left_button_down);
  std::optional<PxPoint> last_position() const { return last_; }
  int polls() const { return polls_; }

 private:
  int polls_ = 0;
  int stable_ = 0;
  bool any_ = false;
  std::optional<PxPoint> last_;
};

// "[dock-dbg] drag ended at (x,y)"; an unreadable position shows as (-1,-1).
std::string drag_end_log_line(std::optional<PxPoint> position);

struct SizeSave {
  std::string kind;  // "exp" or "focus"
  double width = 0;  // logical content size
  double height = 0;
  bool operator==(const SizeSave&) const = default;
};

// The content size behind an inner window size, if it is one to store:
// any positive size in expanded mode; in focus mode only while the width is
// the focus width (within 2), so a half-finished tab slide stores nothing.
std::optional<SizeSave> size_save_for(std::string_view mode, PxSize inner, double scale, const Margins& margins);

// {"exp_w", "exp_h"} for kind "exp", else {"focus_h"}.
Json size_patch(std::string_view kind, double width, double height);

}  // namespace vq::widget
