#pragma once
#include <time.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/result.hpp"

namespace vq {

namespace fs = std::filesystem;

// "No such file or directory (os error 2)": the system's words and code.
std::string os_error_text(int errnum);
std::string os_error_text(const std::error_code& ec);

// Writes a temporary file of its own beside the target ("<target>.<pid>-<n>.tmp",
// locked with flock while it is written), flushes it to disk, renames it over
// the target: the target holds the old content or one writer's new content,
// never a mix.
Status write_file_atomic(const fs::path& target, std::string_view content);
// The same for content made in pieces, each handed to the sink in order, so
// that a large document is never whole in memory; `write` answers the first
// failure (a sink's or its own), and the target then keeps its old content.
using PieceSink = std::function<Status(std::string_view)>;
Status write_file_atomic_pieces(const fs::path& target, const std::function<Status(const PieceSink&)>& write);

// Whether a file name has the form of those temporary files,
// "<name>.<pid>-<n>.tmp", whoever wrote it.
bool is_temporary_name(std::string_view name);

// How long a leftover must have stayed unchanged before a start removes it
// without a lock to tell: a writer of an earlier build held none.
inline constexpr std::chrono::minutes kLeftoverQuiet{10};
// Whether a file's last change (its mtime) lies within kLeftoverQuiet of
// now, or ahead of the clock.
bool changed_lately(const struct timespec& mtime);

// Removes from `folder` (not below it) the temporary files of the writes above
// that a kill left behind: regular files named "<name>.<pid>-<n>.tmp" whose
// lock it can take without waiting, unchanged for kLeftoverQuiet, and whose
// number names no live process of this PID namespace but this one. A
// writer's file stays while it is written, in whatever PID namespace the
// writer runs (this build's by its lock; an earlier build's, written without
// one, by its process or its recent change); a number never counts as a
// process gone. Answers how many went.
std::size_t remove_stale_temporaries(const fs::path& folder);

// A regular file's bytes; anything else (a folder, a FIFO, a device) is refused
// without blocking.
Result<std::string> read_file(const fs::path& path);
// Whether read_file could open it: the same refusals and errors, nothing read.
Status check_regular_file_readable(const fs::path& path);

// Creates `path` (never replacing a file), writes the content and flushes it
// to disk; nothing is left behind on failure.
Status write_new_file_synced(const fs::path& path, std::string_view content);

enum class CopyEnd { Copied, TooLarge };
// Copies a regular file into the new file `target` (an existing one is never
// replaced) by reading the source to its end, not by its reported size: files
// such as those under /proc report 0 bytes and have content. Anything that is
// not a regular file once opened is refused. The copy is flushed to disk
// before this returns. More than `max_bytes` ends it with TooLarge; the
// target is removed after any failure and after TooLarge.
Result<CopyEnd> copy_regular_file(const fs::path& source, const fs::path& target, std::uintmax_t max_bytes);

// Moves a file to `target`, replacing a file there: a rename, or where that
// cannot work (another file system, EXDEV) a copy followed by deleting the
// source. A failed delete after a good copy is ignored; the copy's failure is
// the error.
Status move_file(const fs::path& source, const fs::path& target);

// Copies a regular file over `target` through "<target>.part", flushed to
// disk before the rename: after a power cut the target holds the old bytes
// or the whole copy. A stale ".part" from an earlier kill is replaced.
Status copy_file_replacing(const fs::path& source, const fs::path& target);

// Flushes a file's bytes to disk (before a rename puts it into place).
Status sync_file(const fs::path& path);

// Told of every file these helpers flushed to disk, by the name it had then;
// for tests (none by default; set and cleared around the calls observed).
void set_file_sync_observer(std::function<void(const fs::path&)> observer);

// Copies a folder's files and sub-folders into `to` (created), replacing
// files of the same name, each flushed to disk (copy_file_replacing); a link
// to a folder is not entered. A missing source copies nothing; any other
// failure (a source that cannot be looked at or read included) stops it and
// is the error; what was copied stays.
Status copy_folder_tree(const fs::path& from, const fs::path& to);

// Flushes a folder's entries (a file just created in it) to disk.
Status sync_folder(const fs::path& folder);

// A path as text, anything that is not valid UTF-8 replaced by U+FFFD.
std::string path_text(const fs::path& path);

// True when `candidate`, canonicalised (symlinks resolved), lies inside the
// canonical `root` by whole components. Missing paths are never inside.
bool is_within(const fs::path& root, const fs::path& candidate);

// Component-wise prefix test without touching the file system.
bool starts_with_components(const fs::path& path, const fs::path& base);

}  // namespace vq
