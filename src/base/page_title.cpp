/*
 * Turns a web address into a title in stages: fetch_page_html downloads and decodes the page,
 * title_of_page locates a candidate, and clean_title_text makes it presentable. Positions are
 * found in the lower-cased copy but the text is cut from the page, which keeps its capitals. Both
 * views must therefore stay the same length. A candidate that is empty after cleaning counts as
 * absent, so the next source gets its turn.
 */
#include "base/page_title.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdint>

#include "base/base_texts.hpp"
#include "base/http_fetch.hpp"
#include "base/text_trim.hpp"
#include "base/utf8.hpp"

namespace vq {
namespace {

constexpr std::size_t kMaxTitleChars = 200;
// The semicolon itself must fall inside the window, so a name has at most nine characters;
// "&#x1F600;" has seven and fits.
constexpr std::size_t kReferenceWindow = 10;  // characters after "&" searched for ";"
const char* const kNoTitle = texts::kPageHasNoTitle;

bool is_continuation_byte(std::string_view s, std::size_t i) {
  // An offset equal to the size is accepted as a boundary, so a range may run to the end of the
  // page.
  return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

int digit_value(char32_t c, int base) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (base == 16 && c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
  if (base == 16 && c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
  return -1;
}

// "#65", "#x41", "#X41", each optionally with one "+" before the digits.
std::optional<char32_t> numeric_reference(std::u32string_view name) {
  if (name.empty() || name[0] != U'#') return std::nullopt;
  name.remove_prefix(1);
  int base = 10;
  if (!name.empty() && (name[0] == U'x' || name[0] == U'X')) {
    base = 16;
    name.remove_prefix(1);
  }
  if (!name.empty() && name[0] == U'+') name.remove_prefix(1);
  if (name.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char32_t c : name) {
    int d = digit_value(c, base);
    if (d < 0) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    // Checked after each digit, so the value is below 2^32 before every multiplication and a long
    // run of digits cannot overflow 64 bits.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  // Surrogates and values past the last code point are not characters; the reference then stays in
  // the text as it was written.
  if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return std::nullopt;
  return static_cast<char32_t>(value);
}

std::optional<char32_t> reference_char(std::u32string_view name) {
  if (name == U"lt") return U'<';
  if (name == U"gt") return U'>';
  if (name == U"amp") return U'&';
  if (name == U"quot") return U'"';
  if (name == U"apos") return U'\'';
  if (name == U"nbsp") return U' ';  // a plain space, so it collapses with the others
  return numeric_reference(name);
}

// Makes a single pass and never rereads its own output, so "&amp;lt;" becomes "&lt;" and not "<".
// When a reference is not recognised only its "&" is copied and the scan goes on right after it,
// so "&x&amp;" still gives "&x&".
std::u32string decode_references(const std::u32string& in) {
  std::u32string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    if (in[i] == U'&') {
      std::size_t limit = std::min(in.size(), i + 1 + kReferenceWindow);
      std::size_t semi = i + 1;
      while (semi < limit && in[semi] != U';') ++semi;
      if (semi < limit) {
        if (auto c = reference_char(std::u32string_view(in).substr(i + 1, semi - i - 1))) {
          out.push_back(*c);
          i = semi + 1;
          continue;
        }
      }
    }
    out.push_back(in[i]);
    ++i;
  }
  return out;
}

std::optional<std::string> meta_value(std::string_view lower, std::string_view page, std::string_view key,
                                      bool& no_tag_end) {
  auto at = lower.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  // The content attribute may stand before the key, so the range starts at the tag's beginning;
  // with no "<meta" ahead, it starts at the key.
  auto start = last_meta_tag_start(lower, at).value_or(at);
  auto end = lower.find('>', at);
  if (end == std::string_view::npos) {
    // Unlike a missing or empty content, which lets the next source be tried, this makes
    // title_of_page give up at once.
    no_tag_end = true;
    return std::nullopt;
  }
  auto value = meta_content_attr(lower, page, start, end);
  if (!value) return std::nullopt;
  return clean_title_text(*value);
}

}  // namespace

Result<std::string> fetch_page_html(std::string_view url) {
  if (!is_http_url(url)) return err(texts::kOnlyHttpLinks);
  auto got = http_get(trim_view(url), kMaxPageBytes);
  switch (got.failure) {
    case HttpGetResult::Failure::Request:
      return err(fmt::format("{}: {}", texts::kRequestFailed, got.error));
    case HttpGetResult::Failure::Read:
      return err(fmt::format("{}: {}", texts::kPageReadFailed, got.error));
    case HttpGetResult::Failure::None:
      break;
  }
  return utf8_lossy(got.response->body);
}

std::optional<std::size_t> last_meta_tag_start(std::string_view lower, std::size_t offset) {
  auto before = lower.substr(0, std::min(offset, lower.size()));
  auto at = before.rfind("<meta");
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

std::optional<std::string> meta_content_attr(std::string_view lower, std::string_view page, std::size_t start,
                                             std::size_t end) {
  if (start >= end || end > lower.size() || end > page.size()) return std::nullopt;
  // A range that starts or ends inside a multi-byte character is refused rather than cutting the
  // character in two.
  if (is_continuation_byte(page, start) || is_continuation_byte(page, end)) return std::nullopt;
  auto tag = lower.substr(start, end - start);
  auto name = tag.find("content");
  if (name == std::string_view::npos) return std::nullopt;
  auto after_name = name + 7;
  auto eq = tag.find('=', after_name);
  if (eq == std::string_view::npos) return std::nullopt;
  // Only white space may stand between the name and "=", which keeps "content-type=" from
  // matching.
  if (!trim_view(tag.substr(after_name, eq - after_name)).empty()) return std::nullopt;
  auto open = eq + 1;
  if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) return std::nullopt;
  // Looks for the same quote that opened the value, so content="It's" keeps its apostrophe.
  auto close = tag.find(tag[open], open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  // In <meta content="Hi" the quotes are at 14 and 17, so two bytes are taken from start + 15.
  return std::string(page.substr(start + open + 1, close - open - 1));
}

Result<std::string> title_of_page(std::string_view page) {
  std::string lower = ascii_lowercase(page);
  for (std::string_view key : {"og:title", "twitter:title"}) {
    bool no_tag_end = false;
    auto value = meta_value(lower, page, key, no_tag_end);
    if (no_tag_end) return err(kNoTitle);
    if (value) return std::move(*value);
  }
  auto open = lower.find("<title");
  if (open == std::string::npos) return err(kNoTitle);
  // Searching for ">" past the name lets the title element carry attributes.
  auto open_end = lower.find('>', open + 6);
  if (open_end == std::string::npos) return err(kNoTitle);
  auto close = lower.find("</title>", open_end + 1);
  if (close == std::string::npos) return err(kNoTitle);
  auto title = clean_title_text(page.substr(open_end + 1, close - open_end - 1));
  if (!title) return err(kNoTitle);
  return std::move(*title);
}

Result<std::string> fetch_link_title(std::string_view url) {
  auto page = fetch_page_html(url);
  if (!page) return page.take_error();
  return title_of_page(page.value());
}

std::optional<std::string> clean_title_text(std::string_view text) {
  std::u32string chars = decode_utf8_lossy(text);
  // References are decoded before white space is collapsed, so a space written as "&nbsp;" or
  // "&#32;" merges with its neighbours.
  if (text.find('&') != std::string_view::npos) chars = decode_references(chars);

  std::u32string collapsed;
  bool pending_space = false;
  for (char32_t c : chars) {
    if (is_white_space(c)) {
      // A space is only noted here and written before the next visible character, so leading and
      // trailing runs leave nothing behind.
      pending_space = !collapsed.empty();
      continue;
    }
    if (pending_space) collapsed.push_back(U' ');
    pending_space = false;
    collapsed.push_back(c);
  }

  std::u32string kept;
  for (char32_t c : collapsed) {
    // Dropped only after the collapse, so a control character that is also white space has already
    // become a space and does not join two words.
    if (is_control_char(c)) continue;
    // The limit counts characters, not bytes. The cut can leave a space at the end, and a dropped
    // control character can bare one at either end, hence the trimming that follows.
    if (kept.size() == kMaxTitleChars) break;
    kept.push_back(c);
  }
  while (!kept.empty() && is_white_space(kept.back())) kept.pop_back();
  while (!kept.empty() && is_white_space(kept.front())) kept.erase(kept.begin());
  if (kept.empty()) return std::nullopt;
  return encode_utf8(kept);
}

}  // namespace vq
