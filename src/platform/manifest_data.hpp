#pragma once
// Files of manifest/ compiled into the program (generated at configure time).
#include <span>
#include <string_view>

namespace vq::platform {
std::string_view embedded_manifest_text();
// The application icon, a 32 x 32 RGBA PNG.
std::span<const unsigned char> embedded_icon_png();
// The tray icon, a 32 x 32 RGBA PNG.
std::span<const unsigned char> embedded_tray_png();
}  // namespace vq::platform
