#pragma once
// An advisory lock on a file, shared or exclusive, held by an open file
// description of its own (Linux OFD locks): it goes with the process however
// it ends, and two holders in one process exclude each other as two processes
// do. A shared lock is made exclusive in place: a refused upgrade keeps the
// shared one.
#include <chrono>
#include <filesystem>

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

  // Takes `mode` (from none or the other mode) without waiting; false when
  // another holder's lock stands in the way (what was held stays held).
  bool try_take(Mode mode);
  // Tries until `patience` has passed; a short sleep between the tries.
  bool take_within(Mode mode, std::chrono::milliseconds patience);
  void release();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  bool set(short type);
  int fd_ = -1;
};

}  // namespace vq
