/*
 * Checks a five-character time of day by shape and range and returns it unchanged, in a lenient
 * and a strict form.
 */
#include "base/hhmm.hpp"

namespace vq {
namespace {

// An unsigned decimal of two characters, optionally "+d".
std::optional<int> two_char_number(std::string_view s) {
  // The caller passes exactly two characters, so s[0] exists; "+9" leaves "9", while "+" followed
  // by a non-digit fails below.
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

namespace vq {

std::optional<std::string> strict_hhmm(std::string_view text) {
  auto digit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  // The size test comes first and short-circuits, so the digit checks don't index past a shorter
  // text.
  if (text.size() != 5 || text[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4)) return std::nullopt;
  int h = (text[0] - '0') * 10 + (text[1] - '0');
  int m = (text[3] - '0') * 10 + (text[4] - '0');
  if (h > 23 || m > 59) return std::nullopt;
  return std::string(text);
}

}  // namespace vq
