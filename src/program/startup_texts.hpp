#pragma once
// The texts of a refused start, shown in the host's own message window before
// any page or setting can be read: in the system's language, with the details
// (file, folder, what SQLite said) filled into each.
#include <string>
#include <string_view>

#include "shell/ui_language.hpp"

namespace vq {

enum class StartText {
  Damaged,         // {file} {detail} {snapshots}
  CannotOpen,      // {file} {detail}
  CannotWrite,     // {file} {detail}
  ReadOnlyFile,    // {file} {detail}
  DiskFull,        // {file} {detail}
  Vanished,        // {file} {snapshots}
  NewestSnapshot,  // {snapshot} {folder}
  NoSnapshot,      // {folder}
  FolderBusy,      // {folder} {seconds}
  CannotLock,      // {folder} {detail} {config}
  Failed,          // {reason}: the message window's text (standard error keeps the Chinese line)
};

// The pattern of `text` in `language`, its fields named as listed above.
std::string_view start_text(UiLanguage language, StartText text);

}  // namespace vq
