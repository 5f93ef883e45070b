#pragma once
// Shared by the fuzz programs: the input as text, and a check that aborts
// (a crash libFuzzer reports) when a property of a reader does not hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vq::fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input split at its first NUL byte: a name or key, then the rest.
inline std::pair<std::string_view, std::string_view> split_first(std::string_view text) {
  auto nul = text.find('\0');
  if (nul == std::string_view::npos) return {std::string_view(), text};
  return {text.substr(0, nul), text.substr(nul + 1)};
}

inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

}  // namespace vq::fuzz
