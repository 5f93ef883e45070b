#pragma once
// Text as a sequence of Unicode scalar values, for the rules that count
// characters rather than bytes (page titles).
#include <cstddef>
#include <string>
#include <string_view>

namespace vq {

// Every byte that does not start a valid UTF-8 sequence becomes U+FFFD.
std::u32string decode_utf8_lossy(std::string_view bytes);
std::string encode_utf8(std::u32string_view chars);
inline std::string utf8_lossy(std::string_view bytes) { return encode_utf8(decode_utf8_lossy(bytes)); }

// Characters counted as scalar values, not bytes: every byte that does not
// continue a sequence starts one.
std::size_t utf8_length(std::string_view text);
// The first `n` characters, cut between sequences.
std::string_view utf8_prefix(std::string_view text, std::size_t n);

// The Unicode White_Space property.
bool is_white_space(char32_t c);
// U+0000 to U+001F and U+007F to U+009F.
inline bool is_control_char(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

}  // namespace vq
