#pragma once
// Folders told apart by what they are (device and inode), not by the text of
// a path: one folder may be reached by a link, a bind mount or a path with
// ".." in it, and two paths that differ may name it.
#include <sys/types.h>

#include <compare>
#include <filesystem>
#include <optional>
#include <set>

#include "base/result.hpp"

namespace vq {

struct FolderId {
  dev_t dev = 0;
  ino_t ino = 0;
  auto operator<=>(const FolderId&) const = default;
};

// What `path` names, links followed; none when it cannot be stat'ed.
std::optional<FolderId> folder_id(const std::filesystem::path& path);

// Every folder of the tree at `root`, `root` included, reached as a walk
// through it reaches them: links not followed, mounts inside it entered. A
// folder the walk cannot read is the error.
Result<std::set<FolderId>> folders_of_tree(const std::filesystem::path& root);

// The folders `path` lies in, itself first, up to "/": each existing one of
// the path made absolute and lexically normal, and of the same with its links
// resolved.
std::set<FolderId> folder_and_ancestors(const std::filesystem::path& path);

}  // namespace vq
