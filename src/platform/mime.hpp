#pragma once
#include <string_view>

namespace vq::platform {
// The content type sent for a file name, by its extension (letter case
// ignored); "application/octet-stream" when unknown. Pages rely on exact types
// because every response carries nosniff.
std::string_view mime_type_for(std::string_view file_name);
}  // namespace vq::platform
