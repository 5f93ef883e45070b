#pragma once
// Mounts a test makes for itself (a small tmpfs for a full disk, a read-only
// bind mount): in a mount namespace of this test process alone, so nothing
// stays mounted if the test dies. Needs root; callers skip elsewhere.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vq::test {

// A mount namespace of our own; false (and why) when the process may not have one.
inline bool private_mounts(std::string& why) {
  if (::geteuid() != 0) {
    why = "not root";
    return false;
  }
  if (::unshare(CLONE_NEWNS) != 0) {
    why = std::string("unshare: ") + std::strerror(errno);
    return false;
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    why = std::string("mount --make-rprivate: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// Binds `path` (a folder or a file) read-only over itself; empty, or why not.
inline std::string mount_read_only(const std::filesystem::path& path) {
  if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    return std::strerror(errno);
  return "";
}

// Fills the file system holding `folder` to its last byte (a file "filler").
inline bool fill_file_system(const std::filesystem::path& folder) {
  int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::vector<char> block(1 << 16, 'f');
  for (size_t size = block.size(); size > 0; size /= 2)
    while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  ::close(fd);
  return true;
}

}  // namespace vq::test
