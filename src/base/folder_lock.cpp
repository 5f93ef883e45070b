/*
 * Wraps one open file descriptor and changes its lock through non-blocking fcntl calls; waiting is
 * built on top by repeating the try. Each try records whether it failed for a reason other than
 * another holder, which lets the wait give up early.
 */
#include "base/folder_lock.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "base/files.hpp"
#include "base/lock_calls.hpp"

namespace vq {
namespace {

constexpr auto kRetry = std::chrono::milliseconds(20);

}  // namespace

Result<FolderLock> FolderLock::open(const std::filesystem::path& file) {
  // O_NOFOLLOW makes a symlink in the last component an error, so the lock is not put on the
  // link's target.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return err(os_error_text(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, as close may overwrite errno.
    int e = errno;
    ::close(fd);
    return err(os_error_text(e));
  }
  return FolderLock(fd, st.st_dev, st.st_ino);
}

// The source is left with -1, so its destructor doesn't close the descriptor and drop the lock.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), dev_(other.dev_), ino_(other.ino_) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    dev_ = other.dev_;
    ino_ = other.ino_;
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with its file description
}

bool FolderLock::names(const std::filesystem::path& path) const {
  struct stat st {};
  return fd_ >= 0 && ::lstat(path.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
}

bool FolderLock::set(short type) {
  if (fd_ < 0) return true;
  // Zeroed because OFD locks require l_pid to be 0; a zero start and length cover the file to its
  // end.
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;  // the whole file
  for (;;) {
    failure_ = 0;
    if (lock_fcntl(fd_, F_OFD_SETLK, &lock) == 0) return true;
    if (errno == EINTR) continue;
    if (!held_by_another(errno)) failure_ = errno;
    return false;
  }
}

bool FolderLock::try_take(Mode mode) { return set(mode == Mode::Shared ? F_RDLCK : F_WRLCK); }

bool FolderLock::take_within(Mode mode, std::chrono::milliseconds patience) {
  return retry_within(
      patience, [&] { return try_take(mode); }, [this] { return failure_ != 0; });
}

void FolderLock::release() { (void)set(F_UNLCK); }

bool retry_within(std::chrono::milliseconds patience, const std::function<bool()>& attempt,
                  const std::function<bool()>& hopeless) {
  // The deadline is checked after a refused try, so zero patience still makes one attempt. With 50
  // ms and quick tries, they fall at about 0, 20, 40 and 60 ms.
  auto deadline = std::chrono::steady_clock::now() + patience;
  while (!attempt()) {
    if ((hopeless && hopeless()) || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kRetry);
  }
  return true;
}

std::chrono::milliseconds time_left(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return std::max(left, std::chrono::milliseconds(0));
}

}  // namespace vq
