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

// The one rule for titles and names a person types (tasks, folders, ideas,
// canvases, attachments, tags): trimmed of white space, and empty when
// nothing in it draws (white space, control characters and default-ignorable
// characters only), so a zero-width space is no title. Invisible characters
// beside visible ones stay: at the end they may belong to an emoji sequence
// (joiners, variation selectors, tags).
std::string_view trim_title(std::string_view text);

}  // namespace vq
