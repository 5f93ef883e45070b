/*
 * Takes, upgrades and gives back the two locks on the data folder. A start gets them shared
 * through hold_data_folder and take_data_folder; later sole() makes both exclusive by retrying
 * try_alone, and the Sole it returns makes them shared again when destroyed.
 */
#include "app/data_folder_hold.hpp"

#include "app/app.hpp"

namespace vq {

// The source is left with a null hold, so the exclusive section is ended once, by the last owner.
DataFolderHold::Sole::Sole(Sole&& other) noexcept
    : hold_(std::exchange(other.hold_, nullptr)), section_(std::move(other.section_)) {}

// The body runs before section_ is destroyed, so the locks are shared again before another thread
// here can enter.
DataFolderHold::Sole::~Sole() {
  if (hold_) hold_->end_alone();
}

std::optional<DataFolderHold::Sole> DataFolderHold::sole(NotAlone* why) {
  auto refuse = [why](NotAlone reason) {
    if (why) *why = reason;
    return std::nullopt;
  };
  // Waiting would not change any of these.
  if (!folder_.has_folder()) return refuse(NotAlone::FolderNotHeld);
  if (!lock_.has_file()) return refuse(NotAlone::NoLockFile);
  if (!lock_.names(lock_file_)) return refuse(NotAlone::LockFileGone);
  // One deadline covers both waits: of 10 s, 4 s spent on the mutex leave 6 s for the locks.
  auto deadline = std::chrono::steady_clock::now() + patience_;
  std::unique_lock section(section_, deadline);
  if (!section.owns_lock()) return refuse(NotAlone::OthersStayed);
  if (!retry_within(
          time_left(deadline), [this] { return try_alone(); }, [this] { return lock_failure() != 0; })) {
    if (lock_failure() != 0) return refuse(NotAlone::CannotLock);
    // The lock file may have vanished during the wait, so its place is checked again to give the
    // right reason.
    return refuse(lock_.names(lock_file_) ? NotAlone::OthersStayed : NotAlone::LockFileGone);
  }
  return Sole(*this, std::move(section));
}

bool DataFolderHold::try_alone() {
  // The lock file keeps older processes out; the folder's lock every other
  // process, whatever became of its lock file.
  if (!lock_.try_take(FolderLock::Mode::Exclusive)) return false;
  // An exclusive lock on a file no longer at its path keeps nobody out, as others would open the
  // new one. On failure the lock file goes back to shared, so a retry starts from the same state.
  if ((!lock_.has_file() || lock_.names(lock_file_)) && folder_.try_alone()) return true;
  (void)lock_.try_take(FolderLock::Mode::Shared);
  return false;
}

// From exclusive to shared never waits.
void DataFolderHold::end_alone() {
  folder_.share_again();
  (void)lock_.try_take(FolderLock::Mode::Shared);
}

void DataFolderHold::let_go() {
  lock_.release();
  folder_.release();
}

bool DataFolderHold::take_back_within(std::chrono::milliseconds patience) {
  auto deadline = std::chrono::steady_clock::now() + patience;
  if (!retry_within(
          patience, [this] { return folder_.try_share(); }, [this] { return folder_.failure() != 0; }))
    return false;
  // The lock file gets only the time the folder left over. If this step fails, the folder's lock
  // is still held shared.
  return lock_.take_within(FolderLock::Mode::Shared, time_left(deadline));
}

Result<FolderWait<DirectoryLock>> hold_data_folder(const std::filesystem::path& dir,
                                                   std::chrono::milliseconds patience) {
  auto folder = DirectoryLock::open(dir);
  if (!folder) return folder.take_error();
  FolderWait<DirectoryLock> out;
  if (retry_within(
          patience, [&] { return folder->try_share(); }, [&] { return folder->failure() != 0; }))
    out.lock = std::move(folder).value();
  else
    out.failure = folder->failure();
  return out;
}

Result<FolderWait<FolderLock>> take_data_folder(const std::filesystem::path& dir, std::chrono::milliseconds patience) {
  auto file = dir / kDataFolderLockName;
  auto deadline = std::chrono::steady_clock::now() + patience;
  FolderWait<FolderLock> out;
  // Each round opens the path afresh but keeps the first deadline, so repeated replacement cannot
  // extend the wait.
  for (;;) {
    auto lock = FolderLock::open(file);
    if (!lock) return lock.take_error();
    if (!lock->take_within(FolderLock::Mode::Shared, time_left(deadline))) {
      out.failure = lock->failure();
      return out;
    }
    // Deleted or replaced while this one waited: the others hold the new one.
    if (lock->names(file)) {
      out.lock = std::move(lock).value();
      return out;
    }
    if (std::chrono::steady_clock::now() >= deadline) return out;
  }
}

DataFolderHold& data_folder_hold(App& app) { return app.part<DataFolderHold>(); }

}  // namespace vq
