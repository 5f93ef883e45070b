#pragma once
// window.json in the inspiration folder: where the library and whiteboard
// windows were and how large, in physical pixels, and the library's pin.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/screens.hpp"

namespace vq {

struct CanvasGeom {
  std::optional<std::int32_t> x, y, w, h;
  bool maximized = false;
  bool operator==(const CanvasGeom&) const = default;
};

struct MainWinState {
  std::optional<std::int32_t> x, y, w, h;
  bool pin = false;
  bool maximized = false;
  std::optional<CanvasGeom> canvas;
  bool operator==(const MainWinState&) const = default;
};

// Lenient as to keys, strict as to values: any fault in the document (a
// repeated key, a fraction, a number past 32 bits, trailing text) gives the
// all-default state, never part of it.
MainWinState parse_idea_window_state(std::string_view text);
std::string idea_window_state_text(const MainWinState& state);

// A missing or unreadable file reads as the defaults.
MainWinState load_idea_window_state(const std::filesystem::path& file);
// Atomic (a temporary file renamed over the old one); a failure leaves the old file.
bool write_idea_window_state(const std::filesystem::path& file, const MainWinState& state);

// A strict overlap with at least one monitor's whole rectangle, physical pixels.
bool rect_on_any_monitor(const std::vector<platform::Monitor>& monitors, std::int32_t x, std::int32_t y, std::int32_t w,
                         std::int32_t h);

}  // namespace vq
