#pragma once
// The rules every writer of an idea applies to its title, text and tags, and
// the title repairs of older rows. Characters are Unicode scalar values;
// trimming removes Unicode white space at both ends.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vq {

inline constexpr std::size_t kMaxIdeaTitleChars = 100;
inline constexpr std::size_t kMaxIdeaContentChars = 2000;
inline constexpr std::size_t kMaxIdeaTags = 20;
inline constexpr std::size_t kMaxIdeaTagChars = 20;
inline constexpr std::string_view kUntitledIdea = "未命名灵感";

// Trimmed, the first 100 characters; one that draws nothing (`trim_title`)
// gives "未命名灵感".
std::string normalize_idea_title(std::string_view title);
// Trimmed, the first 2000 characters.
std::string normalize_idea_content(std::string_view content);
// Each trimmed and cut to 20 characters; blanks (`trim_title`) and exact
// repeats dropped;
// at most 20 kept, in the given order.
std::vector<std::string> normalize_tags(const std::vector<std::string>& tags);

// Without control characters and \ / : * ? " < > |.
std::string strip_title_chars(std::string_view text);
// The first n characters and "…" when the text is longer than n.
std::string truncate_with_ellipsis(std::string_view text, std::size_t n);

// The title of an older idea made from its one file's name (cases shared with
// the pages: tests/data/file_name_title_cases.json): the stem,
// cleaned, "未命名附件" when nothing is left, at most 25 characters and "…".
std::string title_from_file_name(std::string_view name);
// The title of an untitled idea: its first non-blank line, cleaned and cut
// to 30 characters and "…"; "未命名灵感" when every line is blank. May be
// empty when the line held only removed characters.
std::string title_from_content(std::string_view content);

}  // namespace vq
