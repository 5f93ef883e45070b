#pragma once
// The older board store in a backup. Read and written only through the
// board store's own load and save, under its lock, and never while the
// database lock is held (the lock order of the data-folder move).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "inspiration/board_records.hpp"

namespace vq {

class App;

// Every board as the JSON list `inspirations` of a backup; a store file
// that cannot be read or parsed is an error, never an empty list.
Result<Json> read_boards_for_backup(App& app);

// The list read back; a board whose iid could not name its asset folder is
// refused, as is anything that is not a board.
Result<std::vector<Inspiration>> read_backup_boards(const Json& list);

// Blocks whose id the archive brought a file for point at that file.
void relink_board_files(std::vector<Inspiration>& boards,
                        const std::map<std::string, std::filesystem::path>& extracted);

// Replaces the store with `boards`; the error is the note the import answers.
// An empty list leaves a store that has boards as it is.
std::optional<std::string> restore_boards(App& app, const std::vector<Inspiration>& boards);
// The same in the inspiration folder given (the start's completion of an
// import, before the application runs).
std::optional<std::string> restore_boards_at(const std::filesystem::path& inspiration_dir,
                                             const std::vector<Inspiration>& boards);

}  // namespace vq
