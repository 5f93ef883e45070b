#pragma once
// The quick-capture panel "inspiration-quick": built hidden at start, shown
// beside the pointer when summoned, hidden when dismissed or left.
#include <optional>

#include "app/app.hpp"
#include "app/command_table.hpp"
#include "platform/windows.hpp"

namespace vq {

// Physical pixels, with the monitor's scale.
struct WorkArea {
  double left = 0, top = 0, width = 1920, height = 1040, scale = 1.0;
};

inline constexpr int kQuickWidth = 420;
inline constexpr int kQuickBaseHeight = 54;
inline constexpr int kQuickMaxHeight = 332;

// Where the panel goes: 14 right and 12 below the pointer (centred without
// one), kept inside the work area; the box is the base height.
platform::Point quick_capture_position(const WorkArea& area, std::optional<platform::Point> pointer);
// A new height keeps the panel inside the work area: it moves up when it would reach below it.
platform::Point quick_capture_clamped(const WorkArea& area, platform::Point at, int height);
int quick_capture_height(double wanted);

void precreate_quick_capture(App& app);
void show_quick_capture(App& app);
void hide_quick_capture(App& app);

void register_quick_capture_commands(CommandTable& table);

}  // namespace vq
