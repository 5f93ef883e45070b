#include "platform/ascii_json.hpp"

#include <cstdint>

#include "base/utf8.hpp"

namespace vq::platform {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void append_unit(std::uint32_t unit, std::string& out) {
  const char escape[6] = {'\\',           'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15], kHex[(unit >> 4) & 15],
                          kHex[unit & 15]};
  out.append(escape, sizeof escape);
}

// Beyond 0xFFFF a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
// give d83d and lower ten bits 0x200 give de00.
void append_escaped(char32_t c, std::string& out) {
  if (c < 0x10000) return append_unit(c, out);
  c -= 0x10000;
  append_unit(0xD800 + (c >> 10), out);
  append_unit(0xDC00 + (c & 0x3FF), out);
}

}  // namespace

// UTF-8 continuation bytes have the form 10xxxxxx. A position at or past the end comes back
// unchanged.
std::size_t character_start(std::string_view text, std::size_t at) {
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

void append_ascii_json(std::string_view json, std::string& out) {
  std::size_t at = 0;
  while (at < json.size()) {
    const std::size_t run = at;
    while (at < json.size() && static_cast<unsigned char>(json[at]) < 0x80) ++at;
    out.append(json.substr(run, at - run));
    if (at == json.size()) break;
    const auto sequence = read_utf8_sequence(json, at);
    append_escaped(sequence.c, out);
    at += sequence.length;
  }
}

}  // namespace vq::platform
