#pragma once
// The paths of files handed over with "--idea-add" (our own command line, a
// second launch, the file managers' entry); the idea library files them
// (inspiration/idea_hand_over.hpp).
#include <filesystem>
#include <string>
#include <vector>

namespace vq {

// Relative paths joined onto `cwd` (the caller's working directory) and
// tidied; absolute and blank ones stay as they are.
std::vector<std::string> paths_from(const std::filesystem::path& cwd, const std::vector<std::string>& paths);

}  // namespace vq
