#include "app/data_folder_hold.hpp"

#include <algorithm>

#include "app/app.hpp"

namespace vq {

DataFolderHold::Sole::Sole(Sole&& other) noexcept
    : hold_(std::exchange(other.hold_, nullptr)), section_(std::move(other.section_)) {}

DataFolderHold::Sole::~Sole() {
  // From exclusive to shared never waits.
  if (hold_) (void)hold_->lock_.try_take(FolderLock::Mode::Shared);
}

std::optional<DataFolderHold::Sole> DataFolderHold::sole() {
  auto deadline = std::chrono::steady_clock::now() + patience_;
  std::unique_lock section(section_, deadline);
  if (!section.owns_lock()) return std::nullopt;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (!lock_.take_within(FolderLock::Mode::Exclusive, std::max(left, std::chrono::milliseconds(0))))
    return std::nullopt;
  return Sole(*this, std::move(section));
}

Result<std::optional<FolderLock>> take_data_folder(const std::filesystem::path& dir,
                                                   std::chrono::milliseconds patience) {
  auto lock = FolderLock::open(dir / kDataFolderLockName);
  if (!lock) return lock.take_error();
  if (!lock->take_within(FolderLock::Mode::Shared, patience)) return std::optional<FolderLock>();
  return std::optional<FolderLock>(std::move(lock).value());
}

DataFolderHold& data_folder_hold(App& app) { return app.part<DataFolderHold>(); }

}  // namespace vq
