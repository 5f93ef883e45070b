/*
 * Resolves handed-over paths against a working directory by text alone, so symlinks and missing
 * files go unnoticed.
 */
#include "shell/external_files.hpp"

#include "base/text_trim.hpp"

namespace vq {

std::vector<std::string> paths_from(const std::filesystem::path& cwd, const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths) {
    std::filesystem::path path(p);
    // With an empty `cwd` there is nothing to join, so a relative path stays relative.
    if (is_blank(p) || path.is_absolute() || cwd.empty())
      out.push_back(p);
    else
      out.push_back((cwd / path).lexically_normal().string());
  }
  return out;
}

}  // namespace vq
