#pragma once
// This process's hold on its data folder, shared by every process that opens
// the folder (the program, velquist-invoke) for as long as it runs: a lock on
// "data-folder.lock" inside it, and one on the folder itself, which no one
// can delete or swap for another while it is open. What must not meet another
// process's work — an import, the completion of one a kill left, a move of
// the folder — runs with the lock file made exclusive, only while no other
// process has the folder open: the folder's lock says so even of a process
// holding a lock file since deleted or replaced. A process that finds the
// lock file exclusive waits a bounded time, then says so.
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

#include "base/folder_lock.hpp"
#include "base/result.hpp"

namespace vq {

class App;

inline constexpr std::chrono::milliseconds kDataFolderPatience{10000};
inline constexpr const char* kDataFolderLockName = "data-folder.lock";

class DataFolderHold {
 public:
  // `lock` on the lock file of `dir`, `mark` on `dir` itself, each held
  // shared; either may have no file (take_data_folder, mark_data_folder).
  DataFolderHold(std::filesystem::path dir, FolderLock lock, FolderLock mark, std::chrono::milliseconds patience)
      : lock_file_(std::move(dir) / kDataFolderLockName),
        lock_(std::move(lock)),
        mark_(std::move(mark)),
        patience_(patience) {}

  // While it lives, the lock is exclusive; it is shared again after.
  class Sole {
   public:
    ~Sole();
    Sole(Sole&& other) noexcept;
    Sole(const Sole&) = delete;
    Sole& operator=(const Sole&) = delete;
    Sole& operator=(Sole&&) = delete;

   private:
    friend class DataFolderHold;
    explicit Sole(DataFolderHold& hold, std::unique_lock<std::timed_mutex> section)
        : hold_(&hold), section_(std::move(section)) {}
    DataFolderHold* hold_;
    std::unique_lock<std::timed_mutex> section_;
  };

  // The folder for this process alone, waiting up to the patience for the
  // other processes to let go (and for this one's other sole section to
  // end); none when they did not, and at once when this process holds no
  // lock file or no lock on the folder, or its lock file was deleted or
  // replaced: it could not keep the others out.
  std::optional<Sole> sole();
  std::chrono::milliseconds patience() const { return patience_; }

  // For the start's completion of an import a kill left, where other starts
  // take turns. One try at having the folder alone: the lock file exclusive
  // (when held) and still in its place, no other holder of the folder (when
  // it is held). False keeps the lock shared.
  bool try_alone();
  // Shared again after try_alone.
  void end_alone();
  // Lets go of both locks for another start to take its turn, then takes
  // them back shared, waiting up to `patience`; false when it could not.
  void let_go();
  bool take_back_within(std::chrono::milliseconds patience);

 private:
  std::timed_mutex section_;  // one exclusive section at a time in this process
  std::filesystem::path lock_file_;
  FolderLock lock_;
  FolderLock mark_;
  std::chrono::milliseconds patience_;
};

// Opens the folder's lock file and takes it shared, waiting up to `patience`
// while another process holds it exclusive: none when it still does. A lock
// file replaced meanwhile is opened again. A lock file that cannot be opened
// is the error.
Result<std::optional<FolderLock>> take_data_folder(const std::filesystem::path& dir,
                                                   std::chrono::milliseconds patience);
// The folder itself held shared (never waits: no one holds a folder
// exclusive); the error when it cannot be opened or locked.
Result<FolderLock> mark_data_folder(const std::filesystem::path& dir);

DataFolderHold& data_folder_hold(App& app);

}  // namespace vq
