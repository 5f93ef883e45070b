#include "base/directory_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/files.hpp"
#include "base/lock_calls.hpp"

namespace vq {

Result<DirectoryLock> DirectoryLock::open(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return err(os_error_text(errno));
  return DirectoryLock(fd);
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);  // both locks go with the open folder
}

bool DirectoryLock::lock(int operation) {
  if (fd_ < 0) return true;
  for (;;) {
    failure_ = 0;
    if (lock_flock(fd_, operation | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (!held_by_another(errno)) failure_ = errno;
    return false;
  }
}

bool DirectoryLock::try_share() { return lock(LOCK_SH); }

bool DirectoryLock::try_alone() {
  if (fd_ < 0) return true;
  // flock makes a shared lock exclusive by letting go of it first, refused
  // or not: two holders doing that at once could each let the other in and
  // be left with nothing. So a holder first says it is about to, and goes on
  // only while no one else says so.
  if (!announce()) return false;
  if (lock(LOCK_EX)) return true;
  int failed = failure_;
  // No one else can take it exclusive before this, as no one else announced.
  (void)lock(LOCK_SH);
  withdraw();
  failure_ = failed;
  return false;
}

void DirectoryLock::share_again() {
  (void)lock(LOCK_SH);
  withdraw();
}

void DirectoryLock::release() {
  (void)lock(LOCK_UN);
  withdraw();
}

// The announcement is a read lock on the open folder (an OFD lock, apart
// from flock's): each holder sets its own before it looks for another's, so
// of two at once at least one sees the other. Older processes hold such a
// lock for as long as they run, and keep an announcement from going through.
bool DirectoryLock::announce() {
  struct flock mine {};
  mine.l_type = F_RDLCK;
  mine.l_whence = SEEK_SET;  // the whole file
  failure_ = 0;
  if (lock_fcntl(fd_, F_OFD_SETLK, &mine) != 0) {
    if (!held_by_another(errno)) failure_ = errno;
    return false;
  }
  struct flock probe {};
  probe.l_type = F_WRLCK;  // meets any lock another holder has; this one's never counts
  probe.l_whence = SEEK_SET;
  if (::fcntl(fd_, F_OFD_GETLK, &probe) == 0 && probe.l_type == F_UNLCK) return true;
  withdraw();
  return false;
}

void DirectoryLock::withdraw() {
  if (fd_ < 0) return;
  struct flock none {};
  none.l_type = F_UNLCK;
  none.l_whence = SEEK_SET;
  (void)::fcntl(fd_, F_OFD_SETLK, &none);
}

}  // namespace vq
