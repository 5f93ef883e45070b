#pragma once
// ASCII-only case folding, for schemes, markup names and media types: only
// A-Z change, so byte offsets stay valid in the original text.
#include <string>
#include <string_view>

namespace vq {

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ascii_lowercase(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = ascii_lower(c);
  return out;
}

// `prefix` is lower case: "http://" matches "HTTP://".
inline bool starts_with_ascii_ci(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (ascii_lower(text[i]) != prefix[i]) return false;
  return true;
}

}  // namespace vq
