#pragma once
// This process's hold on its data folder, shared by every process that opens
// the folder (the program, velquist-invoke) for as long as it runs: a lock on
// the folder itself, which no one can delete or swap for another, and one on
// "data-folder.lock" inside it, which older processes know. What must not
// meet another process's work — an import, the completion of one a kill
// left, a move of the folder — holds both exclusive for its whole length,
// taken only while no other process holds either. A start waits a bounded
// time for such a step to end, then says so.
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

#include "base/directory_lock.hpp"
#include "base/folder_lock.hpp"
#include "base/result.hpp"

namespace vq {

class App;

inline constexpr std::chrono::milliseconds kDataFolderPatience{10000};
inline constexpr const char* kDataFolderLockName = "data-folder.lock";

class DataFolderHold {
 public:
  // `folder` on `dir` itself and `lock` on its lock file, each held shared;
  // either may have no file (hold_data_folder, take_data_folder).
  DataFolderHold(std::filesystem::path dir, DirectoryLock folder, FolderLock lock, std::chrono::milliseconds patience)
      : lock_file_(std::move(dir) / kDataFolderLockName),
        folder_(std::move(folder)),
        lock_(std::move(lock)),
        patience_(patience) {}

  // While it lives, the locks are exclusive; they are shared again after.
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

  // Why sole() answered none.
  enum class NotAlone {
    OthersStayed,   // other processes kept the folder past the patience
    NoLockFile,     // the start could not open the lock file
    LockFileGone,   // the lock file was deleted or replaced since
    FolderNotHeld,  // the start could not open the folder
    CannotLock,     // the file system could not make the locks (lock_failure())
  };

  // The folder for this process alone, waiting up to the patience for the
  // other processes to let go (and for this one's other sole section to
  // end). Refused at once when this process holds no lock file or no lock
  // on the folder, or its lock file is no longer in its place: older
  // processes would not be kept out. `why` says what stood in the way.
  std::optional<Sole> sole(NotAlone* why = nullptr);
  std::chrono::milliseconds patience() const { return patience_; }

  // For the start's completion of an import a kill left, where other starts
  // take turns. One try at having the folder alone: both locks exclusive,
  // the lock file (when held) still in its place. False keeps them shared.
  bool try_alone();
  // Shared again after try_alone.
  void end_alone();
  // The errno of the last lock this hold's file system could not make (not
  // another holder's), 0 when none: waiting will not do better.
  int lock_failure() const { return folder_.failure() != 0 ? folder_.failure() : lock_.failure(); }
  // Lets go of both locks for another start to take its turn, then takes
  // them back shared, waiting up to `patience`; false when it could not.
  void let_go();
  bool take_back_within(std::chrono::milliseconds patience);

 private:
  std::timed_mutex section_;  // one exclusive section at a time in this process
  std::filesystem::path lock_file_;
  DirectoryLock folder_;
  FolderLock lock_;
  std::chrono::milliseconds patience_;
};

// A wait for a lock on the data folder: the lock, or why there is none.
template <class Lock>
struct FolderWait {
  std::optional<Lock> lock;
  int failure = 0;  // none: the errno of a lock the file system could not make; 0 when others kept it
};

// Opens `dir` and holds it shared, waiting up to `patience` while another
// process holds it exclusive; a lock the file system cannot make ends the
// wait at once. A folder that cannot be opened is the error.
Result<FolderWait<DirectoryLock>> hold_data_folder(const std::filesystem::path& dir,
                                                   std::chrono::milliseconds patience);
// Opens the folder's lock file and takes it shared, waiting as above. A lock
// file replaced meanwhile is opened again. A lock file that cannot be opened
// is the error.
Result<FolderWait<FolderLock>> take_data_folder(const std::filesystem::path& dir, std::chrono::milliseconds patience);

DataFolderHold& data_folder_hold(App& app);

}  // namespace vq
