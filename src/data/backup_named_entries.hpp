#pragma once
// Which files of an archive an import writes: those a record of its document
// names once relinked (an attachment's copy, a path in a canvas's scene, a
// board block's file). Any other entry is skipped: nothing would list,
// export or delete it, so it would stay in the data folder for good.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "data/backup_archive.hpp"

namespace vq {

class NamedEntries {
 public:
  explicit NamedEntries(const std::filesystem::path& root);

  // A path as a record keeps it: relative to the area's folder ("tasks" or
  // "inspiration") or absolute, inside the data folder at `root` or not.
  void add(std::string_view area, std::string_view stored);
  // Every text of a canvas's scene that reads as such a path.
  void add_scene(const Json& scene);

  bool names(std::string_view entry) const { return names_.contains(entry); }
  // The archive entry such a path names, if it names one.
  std::optional<std::string> entry_of(std::string_view area, std::string_view stored) const;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::set<std::string, std::less<>> names_;
};

// The entries to extract, in the archive's order: the named ones and the
// sources of copies the import makes. One whose file name has the form of a
// write's temporary file is refused, since the next start's sweep would take
// it from under the records that name it.
Result<std::vector<ArchiveEntry>> entries_to_write(const std::vector<ArchiveEntry>& entries, const NamedEntries& named,
                                                   const std::set<std::string, std::less<>>& copy_sources);

}  // namespace vq
