#pragma once
// An advisory lock on a file, shared or exclusive, held by an open file
// description of its own (Linux OFD locks): it goes with the process however
// it ends, and two holders in one process exclude each other as two processes
// do. A shared lock is made exclusive in place: a refused upgrade keeps the
// shared one.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "base/result.hpp"

namespace vq {

class FolderLock {
 public:
  enum class Mode { Shared, Exclusive };

  // Opens (making it when missing) the lock file; nothing is locked yet.
  static Result<FolderLock> open(const std::filesystem::path& file);
  // No file: takes anything at once and excludes nothing (where no lock file
  // can be made, nothing can be written either).
  FolderLock() = default;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  bool has_file() const { return fd_ >= 0; }
  // Whether `path` (its last component not followed) still names the file
  // this lock is on: false once it was deleted or another file took its name.
  bool names(const std::filesystem::path& path) const;

  // Takes `mode` (from none or the other mode) without waiting; false when
  // another holder's lock stands in the way, or the file system could not
  // make it (failure()); what was held stays held.
  bool try_take(Mode mode);
  // Tries until `patience` has passed, a short sleep between the tries; a
  // try the file system could not make ends the wait at once.
  bool take_within(Mode mode, std::chrono::milliseconds patience);
  void release();
  // The errno of the last try when the file system could not make it (not
  // another holder's lock); 0 after any other.
  int failure() const { return failure_; }

 private:
  FolderLock(int fd, dev_t dev, ino_t ino) : fd_(fd), dev_(dev), ino_(ino) {}
  bool set(short type);
  int fd_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  int failure_ = 0;
};

// Calls `attempt` until it answers true or `patience` has passed, a short
// sleep between the tries; `hopeless` (when given) answering true after a
// refused try ends the wait at once. The last answer.
bool retry_within(std::chrono::milliseconds patience, const std::function<bool()>& attempt,
                  const std::function<bool()>& hopeless = {});
// What is left of a wait until `deadline`; none once it has passed.
std::chrono::milliseconds time_left(std::chrono::steady_clock::time_point deadline);

}  // namespace vq
