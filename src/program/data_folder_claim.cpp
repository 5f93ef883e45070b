#include "program/data_folder_claim.hpp"

#include <fmt/format.h>

#include <thread>

#include "app/app.hpp"
#include "app/data_folder_hold.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "data/import_journal.hpp"

namespace vq {
namespace {

constexpr auto kTurn = std::chrono::milliseconds(20);

Status folder_busy(const std::filesystem::path& dir, std::chrono::milliseconds patience, UiLanguage language) {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience + std::chrono::milliseconds(999)).count();
  return err(fmt::format(fmt::runtime(start_text(language, StartText::FolderBusy)), fmt::arg("folder", path_text(dir)),
                         fmt::arg("seconds", seconds)));
}

}  // namespace

Status claim_data_folder(App& app, const std::filesystem::path& dir, std::chrono::milliseconds patience,
                         UiLanguage language) {
  auto taken = take_data_folder(dir, patience);
  FolderLock lock;
  if (!taken) {
    // A folder where no lock file can be made cannot be written either: the
    // database check that follows says so.
    log_line(fmt::format("[data-folder] no lock file: {}", taken.error()));
  } else if (!taken->has_value()) {
    return folder_busy(dir, patience, language);
  } else {
    lock = std::move(**taken);
  }
  app.install_part<DataFolderHold>(std::move(lock), patience);
  return {};
}

Status settle_pending_import(App& app, Database& db, const std::filesystem::path& dir, UiLanguage language) {
  DataFolderHold& hold = data_folder_hold(app);
  FolderLock& lock = hold.lock();
  auto deadline = std::chrono::steady_clock::now() + hold.patience();
  // Only a kill leaves a journal this process can see: a running import
  // holds the lock exclusive, and this one is held shared.
  while (import_pending(dir) && !lock.try_take(FolderLock::Mode::Exclusive)) {
    // Another process has the folder open: it may be completing the same
    // import. The shared lock is let go so that one of them can.
    lock.release();
    std::this_thread::sleep_for(kTurn);
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !lock.take_within(FolderLock::Mode::Shared, left))
      return folder_busy(dir, hold.patience(), language);
  }
  complete_pending_import(db, dir);
  (void)lock.try_take(FolderLock::Mode::Shared);
  return {};
}

}  // namespace vq
