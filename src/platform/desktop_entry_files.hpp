#pragma once
// Desktop Entry files of our own: their text (Exec lines quoted by the
// Desktop Entry rules), writing them, and removing only a file we wrote.
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vq::platform {

// Which of our entries a file is; written into it, checked before removal.
enum class EntryKind { Autostart, FileManager };

// One Exec argument: quoted when it holds a reserved character, "%" doubled,
// then escaped as a string value. Control characters and text that is not
// UTF-8 cannot be written and are an error.
Result<std::string> desktop_exec_argument(std::string_view arg);

// The program started without arguments at login.
Result<std::string> autostart_entry_text(const std::filesystem::path& program, std::string_view name);
// Offered for every file: Exec=<program> --idea-add %F.
Result<std::string> file_manager_entry_text(const std::filesystem::path& program, std::string_view name);

// Creates the folder when missing; the file is replaced atomically.
Status write_desktop_entry(const std::filesystem::path& file, std::string_view text);
// Deletes the file only when it is our entry of that kind; a missing file is
// success, a foreign file is left alone (and is success too).
Status remove_desktop_entry(const std::filesystem::path& file, EntryKind kind);

// Where they go: $XDG_CONFIG_HOME/autostart/<id>.desktop and
// $XDG_DATA_HOME/applications/<id>-add.desktop (XDG defaults under $HOME).
std::filesystem::path autostart_entry_path(std::string_view app_id);
std::filesystem::path file_manager_entry_path(std::string_view app_id);

}  // namespace vq::platform
