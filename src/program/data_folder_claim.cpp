#include "program/data_folder_claim.hpp"

#include <fmt/format.h>

#include <optional>
#include <thread>

#include "app/app.hpp"
#include "app/data_folder_hold.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "data/import_journal.hpp"

namespace vq {
namespace {

constexpr auto kTurn = std::chrono::milliseconds(20);

Error folder_busy(const std::filesystem::path& dir, std::chrono::milliseconds patience, UiLanguage language) {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience + std::chrono::milliseconds(999)).count();
  return err(fmt::format(fmt::runtime(start_text(language, StartText::FolderBusy)), fmt::arg("folder", path_text(dir)),
                         fmt::arg("seconds", seconds)));
}

// The file system under the folder makes no locks (an NFS mount without its
// lock service): no other process is to blame, and waiting will not help.
Error cannot_lock(App& app, const std::filesystem::path& dir, int errnum, UiLanguage language) {
  log_line(fmt::format("[data-folder] the file system cannot lock: {}", os_error_text(errnum)));
  return err(fmt::format(fmt::runtime(start_text(language, StartText::CannotLock)), fmt::arg("folder", path_text(dir)),
                         fmt::arg("detail", os_error_text(errnum)),
                         fmt::arg("config", path_text(app.data_dir().config_json_path()))));
}

// Whether config.json, read again, still names `dir`.
bool still_the_data_folder(App& app, const std::filesystem::path& dir) {
  app.data_dir().read_again();
  return app.data_dir().current() == dir;
}

}  // namespace

Result<std::filesystem::path> claim_data_folder(App& app, std::chrono::milliseconds patience, UiLanguage language) {
  auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    auto dir = app.data_dir().current();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // a failure shows up when the database opens
    // The folder before the lock file, as an import takes them: one under
    // way holds the folder exclusive whatever became of its lock file.
    auto held = hold_data_folder(dir, time_left(deadline));
    DirectoryLock folder;
    if (!held)
      log_line(fmt::format("[data-folder] folder not locked, imports and moves refused: {}", held.error()));
    else if (held->failure != 0)
      return cannot_lock(app, dir, held->failure, language);
    else if (!held->lock)
      return folder_busy(dir, patience, language);
    else
      folder = std::move(*held->lock);
    auto taken = take_data_folder(dir, time_left(deadline));
    FolderLock lock;
    if (!taken) {
      // A folder where no lock file can be made cannot be written either: the
      // database check that follows says so. Where it is something else (a
      // folder, a link), older processes could not be kept out.
      log_line(fmt::format("[data-folder] no lock file, imports and moves refused: {}", taken.error()));
    } else if (taken->failure != 0) {
      return cannot_lock(app, dir, taken->failure, language);
    } else if (!taken->lock) {
      return folder_busy(dir, patience, language);
    } else {
      lock = std::move(*taken->lock);
    }
    // A move that ended while this start waited named its new folder: the
    // old one is left behind, and the new one is the one to open.
    if (!still_the_data_folder(app, dir)) {
      log_line(fmt::format("[data-folder] {} was moved while this start waited", path_text(dir)));
      continue;
    }
    app.install_part<DataFolderHold>(dir, std::move(folder), std::move(lock), patience);
    return dir;
  }
}

Status settle_pending_import(App& app, Database& db, const std::filesystem::path& dir, UiLanguage language) {
  DataFolderHold& hold = data_folder_hold(app);
  auto deadline = std::chrono::steady_clock::now() + hold.patience();
  // Only a kill leaves a journal this process can see: a running import
  // holds the folder exclusive, and this one is held shared.
  while (import_pending(dir) && !hold.try_alone()) {
    if (int failure = hold.lock_failure(); failure != 0) return cannot_lock(app, dir, failure, language);
    // Another process has the folder open: it may be completing the same
    // import. The locks are let go so that one of them can.
    hold.let_go();
    std::this_thread::sleep_for(kTurn);
    auto left = time_left(deadline);
    if (left.count() <= 0 || !hold.take_back_within(left)) {
      if (int failure = hold.lock_failure(); failure != 0) return cannot_lock(app, dir, failure, language);
      return folder_busy(dir, hold.patience(), language);
    }
    // Let go, the folder could have been moved.
    if (!still_the_data_folder(app, dir)) return folder_busy(dir, hold.patience(), language);
  }
  complete_pending_import(db, dir);
  hold.end_alone();
  return {};
}

}  // namespace vq
