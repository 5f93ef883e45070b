/*
 * Collects the device and inode pairs of folders, downwards through a tree or upwards through a
 * path's ancestors, into sets that can be compared whatever the paths look like. One stat helper
 * serves both directions and leaves errno for its callers to report.
 */
#include "base/folder_identity.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "base/files.hpp"

namespace vq {

namespace fs = std::filesystem;

namespace {

std::optional<FolderId> id_of(const fs::path& path, bool follow) {
  struct stat st {};
  if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return std::nullopt;
  return FolderId{st.st_dev, st.st_ino};
}

void add_with_ancestors(fs::path path, std::set<FolderId>& out) {
  for (;;) {
    if (auto id = id_of(path, true)) out.insert(*id);
    // Stops at "/", whose parent is itself; without this the loop would not end.
    if (!path.has_relative_path()) return;
    path = path.parent_path();
  }
}

}  // namespace

std::optional<FolderId> folder_id(const fs::path& path) { return id_of(path, true); }

Result<std::set<FolderId>> folders_of_tree(const fs::path& root) {
  std::set<FolderId> out;
  auto top = id_of(root, true);
  if (!top) return err(os_error_text(errno));
  out.insert(*top);
  std::error_code ec;
  fs::recursive_directory_iterator it(root, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    bool folder = it->symlink_status(ec).type() == fs::file_type::directory;  // a link is not entered
    if (ec) break;
    if (!folder) continue;
    auto id = id_of(it->path(), false);
    if (!id) return err(os_error_text(errno));
    out.insert(*id);
  }
  // A failed increment also turns the iterator into end, so the error code must be looked at after
  // the loop.
  if (ec) return err(os_error_text(ec));
  return out;
}

std::set<FolderId> folder_and_ancestors(const fs::path& path) {
  std::set<FolderId> out;
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return out;
  absolute = absolute.lexically_normal();
  // "/a/b/" becomes "/a/b", so the same folder isn't visited twice.
  if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
  add_with_ancestors(absolute, out);
  fs::path resolved = fs::weakly_canonical(absolute, ec);
  // With /home/l linked to /data/x, this walk adds /data, which the first one misses.
  if (!ec) add_with_ancestors(resolved, out);
  return out;
}

}  // namespace vq
