/*
 * Keeps a mutex-guarded set of resolved paths, filled and queried from any thread.
 */
#include "shell/user_given_paths.hpp"

#include <system_error>

namespace vq {

void UserGivenPaths::add(const std::vector<std::string>& paths) {
  std::lock_guard lock(mutex_);
  for (const auto& p : paths) {
    std::error_code ec;
    auto canonical = std::filesystem::canonical(std::filesystem::path(p), ec);
    if (!ec) paths_.insert(std::move(canonical));
  }
}

// Compares as given: the caller must resolve links and ".." first, or a remembered file is not
// found.
bool UserGivenPaths::contains(const std::filesystem::path& canonical) const {
  std::lock_guard lock(mutex_);
  return paths_.count(canonical) > 0;
}

}  // namespace vq
