#pragma once
// This process's hold on its data folder, shared by every process that opens
// the folder (the program, velquist-invoke) for as long as it runs: a lock on
// "data-folder.lock" inside it. What must not meet another process's work —
// an import, the completion of one a kill left, a move of the folder — runs
// with the lock made exclusive, so only while no other process has the folder
// open; a process that finds it exclusive waits a bounded time, then says so.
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
  DataFolderHold(FolderLock lock, std::chrono::milliseconds patience) : lock_(std::move(lock)), patience_(patience) {}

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
  // end); none when they did not.
  std::optional<Sole> sole();
  std::chrono::milliseconds patience() const { return patience_; }
  FolderLock& lock() { return lock_; }

 private:
  std::timed_mutex section_;  // one exclusive section at a time in this process
  FolderLock lock_;
  std::chrono::milliseconds patience_;
};

// Opens the folder's lock and takes it shared, waiting up to `patience` while
// another process holds it exclusive: none when it still does. A lock file
// that cannot be opened is the error.
Result<std::optional<FolderLock>> take_data_folder(const std::filesystem::path& dir,
                                                   std::chrono::milliseconds patience);

DataFolderHold& data_folder_hold(App& app);

}  // namespace vq
