#pragma once
// The executable of this process, from the kernel's own link: what desktop
// entries name and what helpers beside the program are found from.
#include <filesystem>

#include "base/result.hpp"

namespace vq {

Result<std::filesystem::path> running_program();

}  // namespace vq
