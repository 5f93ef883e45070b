#pragma once
// Trimming that treats every Unicode white-space character as blank (the
// ideographic space of Chinese input included), on UTF-8 text.
#include <string>
#include <string_view>

namespace vq {

std::string_view trim_view(std::string_view text);
inline std::string trim_text(std::string_view text) { return std::string(trim_view(text)); }
// True when the text holds nothing but white space.
inline bool is_blank(std::string_view text) { return trim_view(text).empty(); }

}  // namespace vq
