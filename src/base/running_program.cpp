/*
 * Resolves the kernel's link to this process, returning a failed read as error text.
 */
#include "base/running_program.hpp"

#include "base/files.hpp"

namespace vq {

Result<std::filesystem::path> running_program() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return err(os_error_text(ec));
  return path;
}

}  // namespace vq
