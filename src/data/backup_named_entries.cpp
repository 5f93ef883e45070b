/*
 * Turns the paths that records keep into archive entry names and picks the entries an import
 * extracts by them. Paths go in through add or add_scene, which keep what entry_of accepts in one
 * set; entries_to_write then filters the archive's list against it, so all records must be added
 * first.
 */
#include "data/backup_named_entries.hpp"

#include <fmt/format.h>

#include "app/data_dir.hpp"
#include "base/files.hpp"
#include "data/backup_canvas_files.hpp"
#include "data/data_texts.hpp"

namespace vq {

namespace fs = std::filesystem;

NamedEntries::NamedEntries(const fs::path& root) : root_(root.lexically_normal()) {
  if (!root_.has_filename()) root_ = root_.parent_path();  // a trailing separator
}

std::optional<std::string> NamedEntries::entry_of(std::string_view area, std::string_view stored) const {
  if (stored.empty()) return std::nullopt;
  // The area's folder is the base for a relative path: "assets/7/a.png" under "tasks" becomes
  // "tasks/assets/7/a.png". A path outside the root comes out with leading ".." parts or empty, so
  // the name check must follow.
  fs::path p = resolve_data_path(root_ / std::string(area), stored).lexically_normal();
  std::string entry = p.lexically_relative(root_).generic_string();
  if (!is_asset_entry_name(entry)) return std::nullopt;
  return entry;
}

void NamedEntries::add(std::string_view area, std::string_view stored) {
  if (auto entry = entry_of(area, stored)) names_.insert(std::move(*entry));
}

void NamedEntries::add_scene(const Json& scene) {
  // A picture's data URL runs to megabytes and names no file.
  constexpr size_t kLongestPath = 4096;
  for_each_scene_text(scene, [&](const std::string& text) {
    if (text.size() <= kLongestPath && text.find("assets/") != std::string::npos) add("inspiration", text);
  });
}

Result<std::vector<ArchiveEntry>> entries_to_write(const std::vector<ArchiveEntry>& entries, const NamedEntries& named,
                                                   const std::set<std::string, std::less<>>& copy_sources) {
  std::vector<ArchiveEntry> out;
  for (const auto& entry : entries) {
    if (!named.names(entry.name) && !copy_sources.contains(entry.name)) continue;
    // Tested after the filter, so an unnamed entry of this form is skipped and does not refuse the
    // import.
    if (is_temporary_name(fs::path(entry.name).filename().native()))
      return err(fmt::format("{}：{}", texts::kUnsafeBackupPath, entry.name));
    out.push_back(entry);
  }
  return out;
}

}  // namespace vq
