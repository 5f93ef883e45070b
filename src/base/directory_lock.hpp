#pragma once
// A lock on a folder itself (flock(2) on the open folder), shared or
// exclusive: a folder's inode cannot be deleted or swapped for another while
// it is open, as a lock file can. Two holders in one process exclude each
// other as two processes do, and the lock goes with the process however it
// ends.
#include <filesystem>

#include "base/result.hpp"

namespace vq {

class DirectoryLock {
 public:
  // Opens the folder (a data folder may be a link to one); nothing is locked yet.
  static Result<DirectoryLock> open(const std::filesystem::path& dir);
  // No folder: takes anything at once and excludes nothing.
  DirectoryLock() = default;
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

  bool has_folder() const { return fd_ >= 0; }
  // Shared, from none, without waiting: false while another holds it
  // exclusive.
  bool try_share();
  // Exclusive in place of this holder's shared lock, without waiting: false
  // while anyone else holds it, or is making it exclusive at this moment;
  // the shared lock is held again then.
  bool try_alone();
  // Shared again after try_alone.
  void share_again();
  void release();
  // The errno of the last try when the file system could not make the lock
  // (not another holder's); 0 after any other. A try_* answering false for
  // this reason will not do better by waiting.
  int failure() const { return failure_; }

 private:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  bool lock(int operation);
  bool announce();
  void withdraw();
  int fd_ = -1;
  int failure_ = 0;
};

}  // namespace vq
