/*
 * Trims by moving two byte offsets inward over whole white-space characters, then returns a view
 * into the caller's text, which must outlive it. Titles get a second pass that looks for one
 * character that draws.
 */
#include "base/text_trim.hpp"

#include <cstdint>

#include "base/utf8.hpp"

namespace vq {
namespace {

// Length in bytes of the white-space character starting at `i`, or 0.
size_t space_at(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) return is_white_space(c) ? 1 : 0;
  if ((c >> 5) == 0x6 && i + 1 < s.size()) return is_white_space(((c & 0x1Fu) << 6) | (b(i + 1) & 0x3Fu)) ? 2 : 0;
  // Three-byte form: E3 80 80 gives 3 << 12 with zero low bits, U+3000, the ideographic space. The
  // size test keeps a sequence cut off at the end from being read past it.
  if ((c >> 4) == 0xE && i + 2 < s.size())
    return is_white_space(((c & 0x0Fu) << 12) | ((b(i + 1) & 0x3Fu) << 6) | (b(i + 2) & 0x3Fu)) ? 3 : 0;
  return 0;
}

// Length of the white-space character that ends just before `end`, or 0.
size_t space_before(std::string_view s, size_t end) {
  // Steps back over at most two continuation bytes to a possible lead byte. The character found
  // there must end exactly at `end`, otherwise stray trailing bytes would be cut off with it.
  size_t start = end - 1;
  while (start > 0 && end - start < 3 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  return space_at(s, start) == end - start ? end - start : 0;
}

}  // namespace

std::string_view trim_view(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size()) {
    size_t n = space_at(s, begin);
    if (n == 0) break;
    begin += n;
  }
  size_t end = s.size();
  while (end > begin) {
    size_t n = space_before(s, end);
    if (n == 0) break;
    end -= n;
  }
  return s.substr(begin, end - begin);
}

std::string_view trim_title(std::string_view text) {
  std::string_view trimmed = trim_view(text);
  for (std::size_t i = 0; i < trimmed.size();) {
    const auto b = static_cast<unsigned char>(trimmed[i]);
    if (b < 0x80) {
      // One drawing character is enough to keep the whole trimmed text, invisible ones included.
      if (!is_control_char(b) && !is_white_space(b)) return trimmed;
      ++i;
      continue;
    }
    const Utf8Sequence seq = read_utf8_sequence(trimmed, i);
    // A broken sequence shows as the replacement character.
    if (!seq.valid || !(is_white_space(seq.c) || is_control_char(seq.c) || is_default_ignorable(seq.c))) return trimmed;
    i += seq.length;
  }
  return {};
}

}  // namespace vq
