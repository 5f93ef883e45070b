/*
 * Converts the comma-separated list columns to vectors and back. Both readers cut the text with
 * for_each_piece and keep the pieces that pass their check; the joiners write the pieces without
 * spaces, so text that was read and written again comes out normalised.
 */
#include "tasks/task_columns.hpp"

#include <charconv>

#include "base/text_trim.hpp"
#include "tasks/task_validate.hpp"

namespace vq {
namespace {

// Passes on empty pieces too: "1,,3" gives three, and an empty text gives one empty piece.
template <class F>
void for_each_piece(std::string_view text, F&& fn) {
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    fn(trim_view(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) return;
    start = comma + 1;
  }
}

// from_chars takes no plus sign, so one is removed first; "+3" reads as 3, while "++3", "3x" and
// overflowing numbers give none.
std::optional<std::int64_t> parse_signed(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return std::nullopt;
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::vector<std::string>> split_remind_times(const std::optional<std::string>& column) {
  if (!column) return std::nullopt;
  std::vector<std::string> out;
  if (column->empty()) return out;
  for_each_piece(*column, [&](std::string_view piece) {
    if (auto t = validate_time(piece)) out.push_back(std::move(*t));
  });
  return out;
}

std::optional<std::vector<std::int64_t>> split_weekdays(const std::optional<std::string>& column) {
  if (!column) return std::nullopt;
  std::vector<std::int64_t> out;
  for_each_piece(*column, [&](std::string_view piece) {
    if (piece.empty()) return;
    auto v = parse_signed(piece);
    // Order and repeats are kept: "5,9,1,5" gives 5, 1, 5.
    if (v && *v >= 1 && *v <= 7) out.push_back(*v);
  });
  return out;
}

std::string join_remind_times(const std::vector<std::string>& times) {
  std::string out;
  for (const auto& t : times) {
    if (!out.empty()) out += ',';
    out += t;
  }
  return out;
}

std::string join_weekdays(const std::vector<std::int64_t>& days) {
  std::string out;
  for (auto d : days) {
    if (!out.empty()) out += ',';
    out += std::to_string(d);
  }
  return out;
}

}  // namespace vq
