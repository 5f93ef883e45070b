// A backup ZIP archive as an import opens it: every entry checked, backup.json
// read, then the asset entries unpacked into the data folder. Whatever the
// archive holds, what lands must be plain files under tasks/assets/ or
// inspiration/assets/ of the folder unpacked into.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/backup_archive.hpp"
#include "fuzz_support.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

const fs::path& work_dir() {
  static const fs::path dir = [] {
    auto d = fs::temp_directory_path() / ("velquist-fuzz-zip-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void check_unpacked(const fs::path& root) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
    auto rel = fs::relative(it->path(), root).generic_string();
    auto status = it->symlink_status();
    fuzz::require(!fs::is_symlink(status), "nothing unpacked is a link");
    if (fs::is_directory(status)) continue;
    fuzz::require(fs::is_regular_file(status), "everything unpacked is a file or a folder");
    fuzz::require(is_asset_entry_name(rel), "every unpacked file is an asset");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fs::path archive = work_dir() / "backup.zip";
  fs::path root = work_dir() / "data";
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The import's own limits for the read, so that a header's claimed sizes
  // meet the real checks; a small one for unpacking, which writes files.
  auto contents = read_backup_zip(archive);
  if (!contents) return 0;
  ArchiveLimits limits;
  limits.max_total_bytes = 8u << 20;
  for (const auto& entry : contents.value().entries)
    fuzz::require(is_asset_entry_name(entry.name), "only asset entries are listed for unpacking");
  fs::remove_all(root);
  fs::create_directories(root);
  static_cast<void>(extract_backup_entries(archive, root, contents.value().entries, limits));
  check_unpacked(root);
  fs::remove_all(root);
  return 0;
}
