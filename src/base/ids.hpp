#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vq {
// Random version-4 UUID, lower-case hyphenated.
std::string new_uuid();
std::string base64_encode(std::string_view bytes);
// Standard alphabet with padding; white space refused like any other stray byte.
std::optional<std::string> base64_decode(std::string_view text);
}  // namespace vq
