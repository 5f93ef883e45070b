#include "base/staging_folder.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "base/files.hpp"

namespace vq {
namespace {

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int open_folder(const fs::path& path) { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }

// Whether `fd`, open on a folder, is still the one `path` names.
bool still_named(int fd, const fs::path& path) {
  struct stat held {
  }, named{};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && same_file(held, named);
}

}  // namespace

Result<StagingFolder> StagingFolder::make_in(const fs::path& parent) {
  int last_error = 0;
  // A start removing an empty parent or an abandoned folder between the
  // steps below makes this try again with a new folder.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return err(os_error_text(ec));
    std::string name = (parent / fmt::format("{}-XXXXXX", ::getpid())).native();
    if (::mkdtemp(name.data()) == nullptr) {
      last_error = errno;
      if (last_error == ENOENT) continue;
      break;
    }
    fs::path path(name);
    int fd = open_folder(path);
    if (fd < 0) {
      last_error = errno;
      continue;
    }
    bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Refused by a start's sweep holding it: that one removes it.
    if ((locked || errno != EWOULDBLOCK) && still_named(fd, path)) return StagingFolder(std::move(path), fd);
    last_error = locked ? ENOENT : EAGAIN;
    ::close(fd);
  }
  return err(os_error_text(last_error));
}

StagingFolder::StagingFolder(StagingFolder&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

StagingFolder::~StagingFolder() {
  if (fd_ < 0) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  ::rmdir(path_.parent_path().c_str());  // fails while another holds a folder there
  ::close(fd_);
}

std::size_t remove_abandoned_staging(const fs::path& parent) {
  std::size_t removed = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(parent, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) continue;
    std::error_code gone;
    if (S_ISDIR(named.st_mode)) {
      int fd = open_folder(path);
      if (fd < 0) continue;
      // Held while its files go: no operation can take it back meanwhile.
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && still_named(fd, path) && fs::remove_all(path, gone) > 0) ++removed;
      ::close(fd);
    } else if (!changed_lately(named.st_mtim) && fs::remove(path, gone)) {
      ++removed;
    }
  }
  ::rmdir(parent.c_str());  // fails while anything is left in it
  return removed;
}

}  // namespace vq
