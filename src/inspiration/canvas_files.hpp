#pragma once
// The whiteboard's file work, each run as one job on the blocking pool:
// keeping a copy of a file put on a board, and writing a PNG export where
// the user chooses.
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vq {

class App;

// Longest decoded export accepted; exactly this many bytes is written.
inline constexpr std::size_t kMaxPngBytes = 67108864;

// Stores the decoded data as inspiration/assets/<canvas id>/<uuid>.<ext> and
// answers "assets/<canvas id>/<file>". The id must name an existing canvas
// and the name's extension be 1 to 8 of [a-z0-9] (after lower-casing)
// before anything is written.
Result<std::string> save_canvas_asset(App& app, std::string_view canvas_id, std::string_view name,
                                      std::string_view data_base64);

// "a/b:c" suggests "a_b_c.png": characters file systems refuse become "_",
// the name is cut to 120 characters, ".png" is added.
std::string suggested_png_name(std::string_view file_name);

// Asks where to save (a save dialog) and writes the decoded PNG there
// atomically; none when the user cancelled.
Result<std::optional<std::string>> export_canvas_png(App& app, std::string_view file_name,
                                                     std::string_view data_base64);

}  // namespace vq
