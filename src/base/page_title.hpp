#pragma once
// The title of a web page for a link attachment (tasks and ideas alike):
// og:title, then twitter:title, then the title element. Plain substring
// searches over an ASCII-lower-cased copy whose byte offsets are those of the
// page itself; no HTML parser.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/ascii_text.hpp"
#include "base/result.hpp"

namespace vq {

inline constexpr std::size_t kMaxPageBytes = 300000;

// The page text (lossy UTF-8) of an http(s) address, read up to
// kMaxPageBytes. "仅支持 http(s) 链接", "请求失败: {}", "读取页面失败: {}".
Result<std::string> fetch_page_html(std::string_view url);

// The offset of the last "<meta" that ends before `offset`.
std::optional<std::size_t> last_meta_tag_start(std::string_view lower, std::size_t offset);

// The quoted value of the first "content" attribute in [start, end), cut from
// the unchanged page.
std::optional<std::string> meta_content_attr(std::string_view lower, std::string_view page, std::size_t start,
                                             std::size_t end);

// The title of a fetched page, or "页面未提供标题".
Result<std::string> title_of_page(std::string_view page);

// fetch_page_html, then title_of_page.
Result<std::string> fetch_link_title(std::string_view url);

// Character references decoded, white space collapsed, control characters
// dropped, at most 200 characters, trimmed; none when nothing is left.
std::optional<std::string> clean_title_text(std::string_view text);

}  // namespace vq
