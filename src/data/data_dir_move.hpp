#pragma once
// The file work of a data-folder move besides copying the tree
// (copy_folder_tree): pointing stored paths at the new folder.
#include <filesystem>

#include "base/result.hpp"

namespace vq {

namespace fs = std::filesystem;

// After a move: point stored paths of the older board store and of task
// attachments at the new folder. Best effort; never fails.
void rewrite_board_paths(const fs::path& new_dir, const fs::path& old_dir);
void rewrite_attachment_paths(const fs::path& new_dir, const fs::path& old_dir);

}  // namespace vq
