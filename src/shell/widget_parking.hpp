#pragma once
// The widget's modes, edge parking, hover watch, slides and re-park rules as
// one state type. It never touches a window: each entry point takes what the
// caller has read (WidgetFacts, read fresh for each call) and returns the
// actions to carry out, in order (widget_actions.hpp). Main thread only, or
// behind one lock that is never held while the actions are carried out.
//
// How the caller drives it:
// - layout(): start (after applying win_pinned), the settings command after
//   storing dock/locked/decor_margins, set_mode and the toggle hotkey (then
//   emit "mode:changed" with the mode), and each RunLayout action.
// - show(): tray, hotkeys, second launch, idea-to-task. undock_and_show():
//   win_undock. reveal(): reveal_window, open_task_detail. reapply(): the
//   page of "main" has loaded, and a one-shot check 4 s after start.
// - pointer_report(): win_set_hover. StartLeaveCheck{g}: one-shot 400 ms timer,
//   then leave_check(g, facts). focus_lost(): the window lost the focus.
//   set_modal_open(): win_modal_open. hover_expand(): win_hover_expand.
// - StartHoverWatch: a 60 ms repeating timer calling hover_tick(); on Expand
//   call hover_expand(facts); on Stop or Away remove the timer.
// - CheckPointerLeft: read the pointer, then hover_slide_ended(pointer, facts).
//   pointer_entered(): the pointer came into "main" (may start the watch).
// - StartSlide{g}: call slide_frame(g, now, outer) at once and again at each
//   next_at it returns (16 ms steps); no next_at: remove the timer.
// - drag_started(): the user's drag of "main" begins (win_start_drag, or the
//   page's report of a move with the button held). drag_ended(): the drag-end
//   watch's last position (widget_snap.hpp) and the page's win_drag_settled
//   report; window_resized(): each resize event.
// - get_dock_state answers docked().
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "settings/settings_record.hpp"
#include "shell/own_moves.hpp"
#include "shell/widget_actions.hpp"
#include "shell/widget_geometry.hpp"
#include "shell/widget_snap.hpp"

namespace vq::widget {

using Clock = std::chrono::steady_clock;

// The hover watch reads the pointer only while it is near the tab: it starts
// when the pointer enters the tab's window and ends once the pointer is
// farther than kHoverNear from the tab.
inline constexpr std::chrono::milliseconds kHoverPoll{60};
inline constexpr std::int32_t kHoverNear = 64;
inline constexpr std::chrono::milliseconds kLeaveDelay{400};
inline constexpr std::chrono::milliseconds kRevealHold{400};
inline constexpr std::chrono::seconds kStartRecheck{4};
// Failed geometry reads the hover watch lets pass before it starts afresh.
inline constexpr int kHoverReadFailures = 50;

// "main" as the caller last read it. A failed query counts as false; `outer`
// is none when its position or size could not be read.
struct WindowFacts {
  bool exists = true;
  bool visible = false;
  bool focused = false;
  bool minimized = false;
  bool maximized = false;
  std::optional<PxRect> outer;
};

struct WidgetFacts {
  Clock::time_point now;
  std::string mode = "focus";       // ShellState mode
  std::string dock_side = "right";  // ShellState copy of the "dock" setting
  AppSettings settings;
  WorkArea work = kFallbackWorkArea;  // of the monitor under "main"
  // Of the monitor holding the saved place (`saved_place_centre`), which a
  // focus-mode layout takes instead: at start the hidden window stands at its
  // first place on the primary monitor.
  std::optional<WorkArea> place_work;
  WindowFacts window;
  bool hold = false;               // ShellState park hold
  std::optional<PxPoint> pointer;  // none when not read
};

struct HoverFacts {
  bool visible = false;
  std::optional<PxRect> outer;
  std::optional<PxPoint> pointer;  // none when not read
  double scale = 1.0;
};

// Away: the pointer is far from the tab; the watch waits for pointer_entered().
enum class HoverTick { Continue, Expand, Stop, Away };

struct SlideTick {
  Actions actions;
  std::optional<Clock::time_point> next_at;  // none: the slide is over
};

struct LeaveWatchTick {
  Actions actions;
  bool keep = false;  // read the pointer again after kHoverPoll
};

struct UnparkResult {
  bool unparked = false;
  Actions actions;
};

class WidgetParking {
 public:
  // Sizes and places "main" for its mode and settings; parks, slides or
  // unparks as needed.
  Actions layout(const WidgetFacts& facts);
  // Slides a tab out to the full focus-mode widget; refused outside focus
  // mode or when "main" is missing.
  UnparkResult unpark(const WidgetFacts& facts);
  // As unpark(), refused while the tab has just been parked under the pointer.
  UnparkResult hover_expand(const WidgetFacts& facts);

  Actions show(const WidgetFacts& facts);
  Actions undock_and_show(const WidgetFacts& facts);
  // Shows the widget out of any state and holds re-parking off for 400 ms.
  Actions reveal(const WidgetFacts& facts);
  Actions reapply(const WidgetFacts& facts);

  Actions pointer_report(bool inside, const WidgetFacts& facts);
  // The toolkit saw the pointer come into "main": a parked tab watches it again.
  Actions pointer_entered();
  // A pointer still on the widget, or on the screen's edge beside it, keeps it
  // out and is watched instead: the page's leave may come from a window read
  // mid-move.
  Actions leave_check(std::uint64_t hover_generation, const WidgetFacts& facts);
  // A hover slide has ended: a pointer that has already left the widget gets
  // the leave the page never saw, since it never moved over the widget.
  // One over the widget is watched, as is one the page reports inside a widget
  // that may park: a pointer that jumps away from a window that slid out under
  // it may never reach the page as a leave, and the page's enter can come late.
  Actions hover_slide_ended(std::optional<PxPoint> pointer, const WidgetFacts& facts);
  LeaveWatchTick leave_watch_tick(std::optional<PxPoint> pointer, const WidgetFacts& facts);
  Actions focus_lost(const WidgetFacts& facts);
  void set_modal_open(bool open) { modal_open_ = open; }

  HoverTick hover_tick(const HoverFacts& facts);
  SlideTick slide_frame(std::uint64_t generation, Clock::time_point now, std::optional<PxRect> current_outer);

  // The user moves the window: a running slide ends where it is, and nothing
  // parks the widget until the drop, which decides.
  void drag_started();
  // `outer_position` is the physical outer position where the drag ended;
  // none when it could not be read, which leaves the widget where it is.
  Actions drag_ended(std::optional<PxPointF> outer_position, const WidgetFacts& facts);
  // The size to queue for saving after a resize event, if any.
  std::optional<SizeSave> window_resized(std::string_view mode, bool maximized, std::optional<PxSize> inner,
                                         double scale) const;

  bool docked() const { return docked_; }
  bool animating() const { return animating_; }
  bool hover_suppressed() const { return hover_suppressed_; }
  bool hover_watch_running() const { return hover_watch_running_; }
  std::uint64_t hover_generation() const { return hover_generation_; }
  // The decoration margins the last layout applied.
  const Margins& margins() const { return margins_; }
  const OwnMoveLog& own_moves() const { return own_moves_; }

 private:
  enum class SlideKind { Park, Unpark };
  struct Slide {
    SlideKind kind;
    std::uint64_t generation;
    PxRect from;
    PxRect to;
    Clock::time_point start;
    int next_frame = 1;
    SizeLimits limits_after;  // restored when an unpark slide ends
    bool by_hover = false;
  };

  UnparkResult unpark(const WidgetFacts& facts, bool by_hover);
  std::uint64_t begin_placement();
  void place(Actions& out, Clock::time_point now, PxRect outer);
  void set_docked(Actions& out, bool parked);
  void mark_undocked(Actions& out, const SizeLimits& limits);
  void start_hover_watch(Actions& out);
  void start_slide(Actions& out, SlideKind kind, Clock::time_point now, PxRect from, PxRect to, SizeLimits limits_after,
                   bool by_hover = false);
  bool may_repark(const WidgetFacts& facts) const;
  // The pointer on the rectangle the widget is meant to have (not one read
  // mid-slide or mid-remap), or between it and the work area's edge it parks at.
  bool pointer_rests_on(PxPoint pointer, const WidgetFacts& facts) const;
  Actions watch_for_leave();
  Actions drop(std::optional<PxPointF> outer_position, const WidgetFacts& facts);

  bool docked_ = false;
  bool animating_ = false;
  bool hover_suppressed_ = false;
  bool hover_watch_running_ = false;
  bool pointer_inside_ = false;
  // A hover-slid widget's pointer is watched until it leaves (leave_watch_tick).
  bool leave_watch_ = false;
  bool modal_open_ = false;
  bool dragging_ = false;
  // A drag ended a slide: the drop lays the widget out again, whatever it decides.
  bool slide_cut_by_drag_ = false;
  std::uint64_t dock_generation_ = 0;
  std::uint64_t hover_generation_ = 0;
  int hover_failures_ = 0;
  Side parked_side_ = Side::Right;
  Margins margins_;
  OwnMoveLog own_moves_;
  std::optional<Slide> slide_;
  // Where the program last put "main", or where its running slide ends.
  std::optional<PxRect> meant_;
};

}  // namespace vq::widget
