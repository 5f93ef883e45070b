#pragma once
// Monitors, work areas and the pointer (main thread only).
#include <string>
#include <vector>

#include "platform/windows.hpp"

namespace vq::platform {

struct Monitor {
  std::string name;
  Rect geometry;   // logical
  Rect work_area;  // without panels and docks, logical
  int scale = 1;
  bool primary = false;
};

struct PointerState {
  Point position;  // logical, on the whole screen
  bool left_down = false;
  bool middle_down = false;
  bool right_down = false;
};

class Screens {
 public:
  virtual ~Screens() = default;
  virtual std::vector<Monitor> monitors() const = 0;
  // The monitor holding the point, else the nearest one.
  virtual Monitor monitor_at(Point point) const = 0;
  virtual PointerState pointer() const = 0;
};

// True when the rectangle (logical) shares at least one pixel with a
// monitor's whole rectangle: a place left on a monitor that has gone shares none.
bool on_a_monitor(const std::vector<Monitor>& monitors, Rect rect);

}  // namespace vq::platform
