/*
 * Brings titles, content and tags into the form in which they are stored, and makes titles out of
 * file names or content. The functions depend on their arguments alone and return new strings.
 * Cuts go through first_chars, which counts characters, so a limit is not a limit in bytes.
 */
#include "inspiration/idea_text.hpp"

#include <algorithm>

#include "base/text_trim.hpp"
#include "base/utf8.hpp"

namespace vq {
namespace {

std::string first_chars(std::string_view text, std::size_t n) { return std::string(utf8_prefix(text, n)); }

}  // namespace

std::string normalize_idea_title(std::string_view title) {
  auto trimmed = trim_title(title);
  if (trimmed.empty()) return std::string(kUntitledIdea);
  return first_chars(trimmed, kMaxIdeaTitleChars);
}

std::string normalize_idea_content(std::string_view content) {
  return first_chars(trim_view(content), kMaxIdeaContentChars);
}

std::vector<std::string> normalize_tags(const std::vector<std::string>& tags) {
  std::vector<std::string> out;
  for (const auto& tag : tags) {
    // Counts the tags kept so far, so blanks and repeats do not use up a place.
    if (out.size() >= kMaxIdeaTags) break;
    // Cut before it is compared: two long tags that agree in their first 20 characters count as
    // repeats.
    std::string t = first_chars(trim_title(tag), kMaxIdeaTagChars);
    if (t.empty() || std::find(out.begin(), out.end(), t) != out.end()) continue;
    out.push_back(std::move(t));
  }
  return out;
}

std::string strip_title_chars(std::string_view text) {
  std::u32string kept;
  for (char32_t c : decode_utf8_lossy(text)) {
    if (is_control_char(c)) continue;
    if (std::u32string_view(U"\\/:*?\"<>|").find(c) != std::u32string_view::npos) continue;
    kept.push_back(c);
  }
  return encode_utf8(kept);
}

std::string truncate_with_ellipsis(std::string_view text, std::size_t n) {
  if (utf8_length(text) <= n) return std::string(text);
  return first_chars(text, n) + "…";
}

std::string title_from_file_name(std::string_view name) {
  std::string_view stem = name;
  auto dot = name.rfind('.');
  // A dot at either end does not start an extension: ".bashrc" and "notes." stay whole, while
  // "a.tar.gz" gives "a.tar".
  if (dot != std::string_view::npos && dot != 0 && dot + 1 != name.size()) stem = name.substr(0, dot);
  // Trimmed after the stripping, which can expose blanks: ": plan" first becomes " plan", then
  // "plan".
  std::string cleaned(trim_title(strip_title_chars(stem)));
  if (cleaned.empty()) return "未命名附件";
  return truncate_with_ellipsis(cleaned, 25);
}

std::string title_from_content(std::string_view content) {
  std::size_t start = 0;
  // start may equal the size, for empty content or after a final newline; that last empty line is
  // looked at once and ends the loop.
  while (start <= content.size()) {
    auto end = content.find('\n', start);
    std::string_view line = content.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto trimmed = trim_title(line);
    if (!trimmed.empty()) return truncate_with_ellipsis(strip_title_chars(trimmed), 30);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return std::string(kUntitledIdea);
}

}  // namespace vq
