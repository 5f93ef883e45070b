#pragma once
// Opening what a note or an attachment points at with the desktop's default
// application: http(s) links, and existing plain files and folders. Nothing
// that would run a program (an executable file, a desktop entry) and no
// special file is ever handed on.
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "platform/desktop.hpp"

namespace vq {

struct OpenTarget {
  enum class Kind { WebLink, Path };
  Kind kind = Kind::WebLink;
  std::string url;             // WebLink: the trimmed link
  std::filesystem::path path;  // Path: the resolved plain file or folder
};

// The checks of `open_path` without opening anything: "无效的链接",
// "无效的文件链接", "仅支持网页链接或本地路径", "文件或文件夹不存在", and
// the refusals of programs and special files.
Result<OpenTarget> resolve_open_target(std::string_view raw);

// The same for an idea's attachment: no "file://" links, up to 2048 bytes,
// "无效的目标" and "文件不存在或已被移动" in place of the link texts.
Result<OpenTarget> resolve_idea_target(std::string_view raw);

// Main thread. The desktop's refusal becomes "系统无法打开该目标（{}）".
Status open_path(platform::Desktop& desktop, std::string_view raw);
Status open_idea_target(platform::Desktop& desktop, std::string_view raw);

// A trimmed absolute path that exists: "无效的文件路径"
// for an empty, relative or control-character text, else "文件不存在或已被移动".
Result<std::filesystem::path> existing_path(std::string_view raw);
// The trimmed absolute path names a folder.
bool names_directory(std::string_view raw);

}  // namespace vq
