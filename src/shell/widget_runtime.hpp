#pragma once
// The widget window's live state: the parking machine and the main-loop timers
// that drive it. Main thread only, so nothing here takes a lock.
#include <cstdint>
#include <optional>

#include "platform/timers.hpp"
#include "shell/widget_parking.hpp"
#include "shell/widget_snap.hpp"

namespace vq::widget {

struct WidgetRuntime {
  WidgetParking parking;
  std::optional<platform::TimerId> hover_timer;
  std::optional<platform::TimerId> leave_timer;
  std::optional<platform::TimerId> slide_timer;
  std::optional<platform::TimerId> drag_timer;
  std::optional<platform::TimerId> size_timer;
  std::optional<DragEndWatch> drag;
  // The last rectangle the program gave "main", the one it had before and the
  // limits in force, watched for a while: an X11 window manager may fit the
  // old size into the new limits after our resize.
  std::optional<PxRect> placed;
  std::optional<PxRect> placed_from;
  SizeLimits limits;
  std::uint64_t place_serial = 0;
  int place_retries = 0;
  // Hidden by a close request and not called up since.
  bool closed_by_user = false;
  // The newest size waiting for the next save tick.
  std::optional<SizeSave> pending_size;
};

}  // namespace vq::widget
