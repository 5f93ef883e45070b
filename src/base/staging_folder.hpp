#pragma once
// A folder of one operation's own inside a staging folder, where it makes
// files before renaming them into place: locked (flock(2) on the open
// folder) while the operation runs, so a start in another process removes
// only what a kill left (remove_abandoned_staging), never a live one's
// files, whatever process or PID namespace that runs in.
#include <filesystem>

#include "base/result.hpp"

namespace vq {

class StagingFolder {
 public:
  // Makes "<pid>-XXXXXX" inside `parent` (made when missing) and locks it.
  // Where files cannot be locked, the folder is used unlocked: no start can
  // lock it either.
  static Result<StagingFolder> make_in(const std::filesystem::path& parent);
  StagingFolder(StagingFolder&& other) noexcept;
  StagingFolder& operator=(StagingFolder&& other) = delete;
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  // Removes the folder with what is left in it, then `parent` when empty.
  ~StagingFolder();

  const std::filesystem::path& path() const { return path_; }

 private:
  StagingFolder(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::filesystem::path path_;
  int fd_ = -1;
};

// Removes from `parent` each folder whose lock it can take without waiting
// (its operation ended by a kill), and each file unchanged for
// kLeftoverQuiet (an earlier build staged its files there unlocked); then
// `parent` itself when nothing is left in it. Answers how many entries went.
std::size_t remove_abandoned_staging(const std::filesystem::path& parent);

}  // namespace vq
