#pragma once
// JSON text written in ASCII alone: every other character as a \u escape
// (two for one beyond the Basic Multilingual Plane). A page decodes ASCII
// into a one-byte string at memory speed, where a 55 MB task list of Chinese
// titles took WebKit's UTF-8 decoder about a second and made a two-byte string
// twice the size; JSON.parse reads the escapes back to the same values.
#include <string>
#include <string_view>

namespace vq::platform {

// Appends `json` with its non-ASCII characters escaped. Bytes that are not
// UTF-8 become U+FFFD as a page's TextDecoder would make them, one for each
// longest broken sequence. Valid only where such characters can stand in
// JSON, which is inside strings.
void append_ascii_json(std::string_view json, std::string& out);

// The first position at or after `at` that does not continue a character,
// so that text cut there is escaped the same in pieces as whole.
std::size_t character_start(std::string_view text, std::size_t at);

}  // namespace vq::platform
