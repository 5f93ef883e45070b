/*
 * Checks a time by fixed positions and returns the text unchanged, so "9:30" is refused for its
 * length and "+9:05" keeps its plus sign.
 */
#include "tasks/hhmm.hpp"

namespace vq {
namespace {

// An unsigned decimal of two characters, optionally "+d".
std::optional<int> two_char_number(std::string_view s) {
  // Reading s[0] needs a non-empty part, which the length check in validate_hhmm ensures. "+7"
  // gives 7, while "++" fails on the second sign.
  if (s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

std::optional<std::string> validate_hhmm(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  auto h = two_char_number(text.substr(0, 2));
  auto m = two_char_number(text.substr(3, 2));
  if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
  return std::string(text);
}

}  // namespace vq
