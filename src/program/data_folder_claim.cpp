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
  // The folder before the lock file: an import takes the lock file exclusive,
  // then looks for other holders of the folder, so a start it did not see
  // opens the lock file after that and waits.
  auto marked = mark_data_folder(dir);
  FolderLock mark;
  if (!marked)
    log_line(fmt::format("[data-folder] folder not locked, imports and moves refused: {}", marked.error()));
  else
    mark = std::move(marked).value();
  auto taken = take_data_folder(dir, patience);
  FolderLock lock;
  if (!taken) {
    // A folder where no lock file can be made cannot be written either: the
    // database check that follows says so. Where it is something else (a
    // folder, a link), nothing could keep another process's import out.
    log_line(fmt::format("[data-folder] no lock file, imports and moves refused: {}", taken.error()));
  } else if (!taken->has_value()) {
    return folder_busy(dir, patience, language);
  } else {
    lock = std::move(**taken);
  }
  app.install_part<DataFolderHold>(dir, std::move(lock), std::move(mark), patience);
  return {};
}

Status settle_pending_import(App& app, Database& db, const std::filesystem::path& dir, UiLanguage language) {
  DataFolderHold& hold = data_folder_hold(app);
  auto deadline = std::chrono::steady_clock::now() + hold.patience();
  // Only a kill leaves a journal this process can see: a running import
  // holds the lock exclusive, and this one is held shared.
  while (import_pending(dir) && !hold.try_alone()) {
    // Another process has the folder open: it may be completing the same
    // import. The locks are let go so that one of them can.
    hold.let_go();
    std::this_thread::sleep_for(kTurn);
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !hold.take_back_within(left)) return folder_busy(dir, hold.patience(), language);
  }
  complete_pending_import(db, dir);
  hold.end_alone();
  return {};
}

}  // namespace vq
