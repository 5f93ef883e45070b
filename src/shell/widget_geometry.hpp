#pragma once
// Geometry of the widget window "main": pure arithmetic, no toolkit.
//
// Units. "Physical" values are what the caller reads from and hands to the
// platform: window positions and sizes, work areas, the pointer. "Logical"
// values are physical ones divided by the work area's scale. Layout constants
// and the stored settings (pos_x, pos_y, exp_w, exp_h, focus_h, decor_margins)
// are logical and describe the content rectangle; the window's outer rectangle
// is the content plus the decoration margins.
//
// How the caller drives it: build a WorkArea from the monitor under "main"
// (kFallbackWorkArea when that cannot be read), or for a layout at the saved
// place from the monitor holding `saved_place_centre`, so the widget keeps
// the monitor it was left on wherever the hidden window stands at start; pass
// it with the settings, and hand the resulting outer rectangles and size
// limits to the platform as they are. GTK already scales its window coordinates, so a GTK caller passes its
// own coordinates with scale 1.0.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/pixels.hpp"
#include "settings/settings_record.hpp"

namespace vq::widget {

struct PxPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const PxPoint&) const = default;
};

// A physical point as the page reports it (a JSON number, maybe fractional).
struct PxPointF {
  double x = 0;
  double y = 0;
};

struct PxSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const PxSize&) const = default;
};

struct PxRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const PxRect&) const = default;
  PxPoint position() const { return {x, y}; }
};

// The usable part of a monitor, physical, and its scale.
struct WorkArea {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double scale = 1.0;
};

inline constexpr WorkArea kFallbackWorkArea{0, 0, 1920, 1040, 1.0};

// Decoration margins in logical pixels, CSS order.
struct Margins {
  double top = 0;
  double right = 0;
  double bottom = 0;
  double left = 0;
  bool any() const { return top > 0 || right > 0 || bottom > 0 || left > 0; }
  bool operator==(const Margins&) const = default;
};

enum class Side { Left, Right };

// Layout constants, logical pixels.
inline constexpr double kFocusWidth = 320;
inline constexpr double kFocusMinHeight = 420;
inline constexpr double kFocusDefaultHeight = 620;
inline constexpr double kFocusMaxHeight = 4000;
inline constexpr double kExpandedMinWidth = 640;
inline constexpr double kExpandedMinHeight = 500;
inline constexpr double kExpandedDefaultWidth = 940;
inline constexpr double kExpandedDefaultHeight = 680;
inline constexpr double kTabWidth = 14;
inline constexpr double kTabHeight = 110;
inline constexpr double kTabHeightDecorated = 200;
inline constexpr double kEdgeGap = 10;
inline constexpr double kMarginBound = 160;

// Start of a span of `size` kept inside [start, start + extent]; a span larger
// than the extent is pinned at `start`.
double clamp_to_span(double value, double size, double start, double extent);

bool is_side_edge(std::string_view edge);
// Every mode text but "expanded" is laid out, parked and unparked as focus
// mode, so a tab can always come out again.
bool is_expanded_mode(std::string_view mode);

// The first four entries as top, right, bottom, left, each limited to 0..160.
Margins read_decor_margins(const std::vector<double>& values);

// Outer size limits, physical; none means unlimited.
struct SizeLimits {
  std::optional<PxSize> min;
  std::optional<PxSize> max;
  bool operator==(const SizeLimits&) const = default;
};

// What a window manager makes of `size` under `limits`.
PxSize fit_to_limits(PxSize size, const SizeLimits& limits);

SizeLimits focus_size_limits(const Margins& margins, double scale);
SizeLimits expanded_size_limits(const Margins& margins, double scale);

// Focus-mode content height, physical: focus_h when at least 420, else 620,
// never taller than the work area.
double focus_content_height(double focus_h, const WorkArea& work);
// The focus-mode content height the settings ask for, logical: focus_h when
// at least 420, else 620.
double stored_focus_height(double focus_h);

// The centre of the widget's saved free place (pos_x, pos_y), in the
// toolkit's coordinates (logical, scale 1.0): the monitor holding it is the one
// a focus-mode layout puts the widget on. None when the layout ignores the
// saved place: expanded, parked, or no place saved.
std::optional<PxPoint> saved_place_centre(const AppSettings& settings, std::string_view mode);

struct MainLayout {
  // Expanded mode on a maximised window: nothing is resized or moved.
  bool leave_maximized = false;
  // Focus mode on a maximised window: unmaximise before sizing.
  bool unmaximize = false;
  bool parked = false;
  Side side = Side::Right;  // the parked edge
  Margins margins;
  SizeLimits limits;  // for the mode
  PxRect outer;       // physical outer rectangle
};

// The rectangle "main" takes for its mode and settings. `outer_position` is
// the window's current outer position when it can be read (expanded mode
// keeps its content where it is).
MainLayout compute_main_layout(const AppSettings& settings, std::string_view mode, std::string_view dock_side,
                               const WorkArea& work, bool maximized, std::optional<PxPoint> outer_position);

struct UnparkTarget {
  PxRect outer;
  SizeLimits limits;  // focus-mode limits to restore once out of the tab
};

// The full focus-mode rectangle a parked tab slides out to: `parked_edge`
// decides the side, else the `dock` setting; anything but "left" is right.
UnparkTarget compute_unpark_target(const AppSettings& settings, const WorkArea& work);

// Every one of the four differences at most `tolerance` pixels.
bool rects_within(const PxRect& a, const PxRect& b, std::int32_t tolerance);

// The hover zone around a parked tab's content: 49 pixels above and below,
// 8 into the screen and 2 beyond its edge (physical, not scaled).
bool pointer_in_hover_zone(const PxRect& outer, const Margins& margins, double scale, Side side, PxPoint pointer);
// The pointer within `reach` pixels of the window's outer rectangle.
bool pointer_near(const PxRect& outer, std::int32_t reach, PxPoint pointer);
// The pointer on one of the window's own pixels.
bool pointer_over(const PxRect& outer, PxPoint pointer);
// The pointer over the window, or level with it between the window and the
// work area's edge on `side` (the screen's edge a pointer rests against).
bool pointer_over_or_beside(const PxRect& outer, Side side, const WorkArea& work, PxPoint pointer);

}  // namespace vq::widget
