#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "base/result.hpp"

namespace vq {

namespace fs = std::filesystem;

// "No such file or directory (os error 2)": the system's words and code.
std::string os_error_text(int errnum);
std::string os_error_text(const std::error_code& ec);

// Writes "<target>.tmp" beside the target, flushes it to disk, renames it over
// the target: the target holds the old content or the new, never a mix.
Status write_file_atomic(const fs::path& target, std::string_view content);

Result<std::string> read_file(const fs::path& path);

// A path as text, anything that is not valid UTF-8 replaced by U+FFFD.
std::string path_text(const fs::path& path);

// True when `candidate`, canonicalised (symlinks resolved), lies inside the
// canonical `root` by whole components. Missing paths are never inside.
bool is_within(const fs::path& root, const fs::path& candidate);

// Component-wise prefix test without touching the file system.
bool starts_with_components(const fs::path& path, const fs::path& base);

}  // namespace vq
