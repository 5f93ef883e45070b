#pragma once
// The events a window's own page hears about that window alone, sent by the
// platform itself (app/event_names.hpp lists them with every other event).
#include <string_view>

namespace vq::platform::window_events {

// {"x","y"}: the outer position in physical pixels.
inline constexpr std::string_view kMoved = "window:moved";
// {"width","height"}: the inner size in physical pixels.
inline constexpr std::string_view kResized = "window:resized";
// {"type","paths"?,"position"?}: files from the desktop dragged over the view.
inline constexpr std::string_view kFileDrag = "window:file-drag";

}  // namespace vq::platform::window_events
