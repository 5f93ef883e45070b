#include "platform/ascii_json.hpp"

#include <cstdint>

namespace vq::platform {
namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr char32_t kReplacement = 0xFFFD;

void append_unit(std::uint32_t unit, std::string& out) {
  const char escape[6] = {'\\',           'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15], kHex[(unit >> 4) & 15],
                          kHex[unit & 15]};
  out.append(escape, sizeof escape);
}

void append_escaped(char32_t c, std::string& out) {
  if (c < 0x10000) return append_unit(c, out);
  c -= 0x10000;
  append_unit(0xD800 + (c >> 10), out);
  append_unit(0xDC00 + (c & 0x3FF), out);
}

}  // namespace

std::size_t character_start(std::string_view text, std::size_t at) {
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

void append_ascii_json(std::string_view json, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(json.data());
  const auto* end = p + json.size();
  while (p < end) {
    const auto* run = p;
    while (p < end && *p < 0x80) ++p;
    out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
    if (p == end) break;
    // The decoding the Encoding Standard gives UTF-8: the bounds of the
    // second byte rule out overlong forms, surrogates and values past U+10FFFF.
    const unsigned char lead = *p++;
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
    } else {
      append_escaped(kReplacement, out);
      continue;
    }
    for (; needed > 0; --needed) {
      // A byte out of bounds ends the broken sequence and is read again.
      if (p == end || *p < lower || *p > upper) break;
      c = (c << 6) | (*p++ & 0x3F);
      lower = 0x80;
      upper = 0xBF;
    }
    append_escaped(needed > 0 ? kReplacement : c, out);
  }
}

}  // namespace vq::platform
