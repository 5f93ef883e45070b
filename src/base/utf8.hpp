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

// The sequence that starts at `text[at]`, a byte of 0x80 or more, as the
// Encoding Standard's UTF-8 decoder (and the JSON tree writer) reads it: its
// scalar value and length, or U+FFFD for the lead byte and the continuation
// bytes it accepted before the sequence broke (at least one byte). The
// bounds of the second byte rule out overlong forms, surrogates and values
// past U+10FFFF.
struct Utf8Sequence {
  char32_t c;
  std::size_t length;
  bool valid;
};
inline Utf8Sequence read_utf8_sequence(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  int needed = 0;
  unsigned char lower = 0x80, upper = 0xBF;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    c = lead & 0x0F;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    c = lead & 0x07;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  }
  std::size_t length = 1;
  for (; needed > 0; --needed, ++length) {
    // A byte out of bounds ends the broken sequence and is read again.
    if (at + length >= text.size()) break;
    const auto next = static_cast<unsigned char>(text[at + length]);
    if (next < lower || next > upper) break;
    c = (c << 6) | (next & 0x3F);
    lower = 0x80;
    upper = 0xBF;
  }
  const bool valid = needed == 0 && lead >= 0xC2 && lead <= 0xF4;
  return {valid ? c : char32_t{0xFFFD}, length, valid};
}

// The Unicode White_Space property.
bool is_white_space(char32_t c);
// Unicode's Default_Ignorable_Code_Point: characters a renderer draws
// nothing for unless it shows hidden characters (zero-width space, joiners,
// soft hyphen, byte order mark, direction marks, variation selectors, tags).
bool is_default_ignorable(char32_t c);
// U+0000 to U+001F and U+007F to U+009F.
inline bool is_control_char(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

}  // namespace vq
