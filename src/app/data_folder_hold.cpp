#include "app/data_folder_hold.hpp"

#include <algorithm>
#include <cerrno>

#include "app/app.hpp"
#include "base/files.hpp"

namespace vq {

DataFolderHold::Sole::Sole(Sole&& other) noexcept
    : hold_(std::exchange(other.hold_, nullptr)), section_(std::move(other.section_)) {}

DataFolderHold::Sole::~Sole() {
  if (hold_) hold_->end_alone();
}

std::optional<DataFolderHold::Sole> DataFolderHold::sole() {
  // Without either lock, or with a lock file no longer in its place, no
  // other process could be kept out: waiting would not change that.
  if (!lock_.has_file() || !mark_.has_file() || !lock_.names(lock_file_)) return std::nullopt;
  auto deadline = std::chrono::steady_clock::now() + patience_;
  std::unique_lock section(section_, deadline);
  if (!section.owns_lock()) return std::nullopt;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (!retry_within(std::max(left, std::chrono::milliseconds(0)), [this] { return try_alone(); })) return std::nullopt;
  return Sole(*this, std::move(section));
}

bool DataFolderHold::try_alone() {
  if (!lock_.try_take(FolderLock::Mode::Exclusive)) return false;
  // Checked with the lock exclusive: a start that opens the lock file now
  // finds this one and waits.
  bool alone = (!lock_.has_file() || lock_.names(lock_file_)) && !mark_.others_hold();
  if (!alone) end_alone();
  return alone;
}

// From exclusive to shared never waits.
void DataFolderHold::end_alone() { (void)lock_.try_take(FolderLock::Mode::Shared); }

void DataFolderHold::let_go() {
  lock_.release();
  mark_.release();
}

bool DataFolderHold::take_back_within(std::chrono::milliseconds patience) {
  (void)mark_.try_take(FolderLock::Mode::Shared);
  return lock_.take_within(FolderLock::Mode::Shared, patience);
}

Result<std::optional<FolderLock>> take_data_folder(const std::filesystem::path& dir,
                                                   std::chrono::milliseconds patience) {
  auto file = dir / kDataFolderLockName;
  auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    auto lock = FolderLock::open(file);
    if (!lock) return lock.take_error();
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!lock->take_within(FolderLock::Mode::Shared, std::max(left, std::chrono::milliseconds(0))))
      return std::optional<FolderLock>();
    // Deleted or replaced while this one waited: the others hold the new one.
    if (lock->names(file)) return std::optional<FolderLock>(std::move(lock).value());
    if (std::chrono::steady_clock::now() >= deadline) return std::optional<FolderLock>();
  }
}

Result<FolderLock> mark_data_folder(const std::filesystem::path& dir) {
  auto mark = FolderLock::open_folder(dir);
  if (!mark) return mark.take_error();
  if (!mark->try_take(FolderLock::Mode::Shared)) return err(os_error_text(errno));
  return mark;
}

DataFolderHold& data_folder_hold(App& app) { return app.part<DataFolderHold>(); }

}  // namespace vq
