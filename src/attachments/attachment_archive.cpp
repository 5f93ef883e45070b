#include "attachments/attachment_archive.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <system_error>

#include "app/data_dir.hpp"
#include "attachments/attachment_helpers.hpp"
#include "attachments/attachment_texts.hpp"
#include "base/files.hpp"
#include "base/ids.hpp"

namespace vq {
namespace {

struct ArchiveTarget {
  fs::path file;
  std::string local_path;
};

// The owner's folder (created) and a fresh file name in it.
Result<ArchiveTarget> new_archive_target(const fs::path& area_dir, std::string_view owner_id, std::string_view ext) {
  if (!is_plain_component(owner_id)) return err(os_error_text(EINVAL));
  fs::path folder = area_dir / "assets" / fs::path(std::string(owner_id));
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return err(os_error_text(ec));
  std::string name = fmt::format("{}.{}", new_uuid(), ext);
  return ArchiveTarget{folder / name, fmt::format("assets/{}/{}", owner_id, name)};
}

// The three refusals of a path, checked for every path before anything is copied.
Status check_source_file(const std::string& path) {
  std::error_code ec;
  auto status = fs::status(fs::path(path), ec);
  if (ec || !fs::exists(status)) return err(fmt::format("{}：{}", texts::kFileMissing, path));
  if (!fs::is_regular_file(status)) return err(fmt::format("{}：{}", texts::kFolderImportUnsupported, path));
  auto size = fs::file_size(fs::path(path), ec);
  if (ec) return err(fmt::format("{}：{}", texts::kFileMissing, path));
  if (size > kMaxAttachmentBytes) return err(fmt::format("{}：{}", texts::kFileTooLargeToAdd, path));
  return {};
}

std::string file_name_of(const std::string& path) {
  auto name = fs::path(path).filename();
  return name.empty() || name == ".." ? path : path_text(name);
}

}  // namespace

Result<std::string> archive_file(const fs::path& area_dir, std::string_view owner_id, const fs::path& source,
                                 std::string_view ext) {
  auto target = new_archive_target(area_dir, owner_id, ext);
  if (!target) return target.take_error();
  auto copied = copy_regular_file(source, target->file, kMaxAttachmentBytes);
  if (!copied) return err(fmt::format("{}: {}", texts::kImageArchiveFailed, copied.error()));
  // The size checked beforehand may not be what was there to read.
  if (copied.value() == CopyEnd::TooLarge)
    return err(fmt::format("{}：{}", texts::kFileTooLargeToAdd, path_text(source)));
  return target->local_path;
}

Result<std::string> write_archived_blob(const fs::path& area_dir, std::string_view owner_id, std::string_view data,
                                        std::string_view ext) {
  auto target = new_archive_target(area_dir, owner_id, ext);
  if (!target) return target.take_error();
  if (auto s = write_new_file_synced(target->file, data); !s) {
    return err(fmt::format("{}: {}", texts::kFileWriteFailed, s.error()));
  }
  return target->local_path;
}

Status sync_owner_archive(const fs::path& area_dir, std::string_view owner_id) {
  if (!is_plain_component(owner_id)) return err(os_error_text(EINVAL));
  // The owner's folder, and each folder above it that may have just gained it.
  fs::path folder = area_dir / "assets" / fs::path(std::string(owner_id));
  for (const fs::path& f : {folder, folder.parent_path(), area_dir, area_dir.parent_path()}) VQ_TRY(sync_folder(f));
  return {};
}

Result<std::vector<PreparedAttachment>> archive_picked_files(const fs::path& area_dir, std::string_view owner_id,
                                                             const std::vector<std::string>& paths) {
  if (paths.empty()) return err(texts::kNoFilesToAdd);
  for (const auto& p : paths) VQ_TRY(check_source_file(p));

  std::vector<PreparedAttachment> prepared;
  for (const auto& p : paths) {
    fs::path source(p);
    auto local_path = archive_file(area_dir, owner_id, source, lowercase_extension(source));
    if (!local_path) {
      remove_archived_copies(area_dir, prepared);
      return local_path.take_error();
    }
    prepared.push_back({file_name_of(p), p, local_path.value(), is_image_path(source) ? "image" : "file", {}});
  }
  // Each copy is on disk already; its name in the folders must be too before
  // a row promises the file.
  if (auto synced = sync_owner_archive(area_dir, owner_id); !synced) {
    remove_archived_copies(area_dir, prepared);
    return err(fmt::format("{}: {}", texts::kImageArchiveFailed, synced.error()));
  }
  return prepared;
}

void remove_archived_copies(const fs::path& area_dir, const std::vector<std::string>& local_paths) {
  for (const auto& p : local_paths) {
    remove_archived_copy(area_dir, p);
    // An owner folder the failed call left empty goes too; one that still
    // holds anything is kept (removing a folder never removes its content).
    fs::path folder = resolve_data_path(area_dir, p).parent_path();
    std::error_code ec;
    if (path_is_within(folder, area_dir / "assets")) fs::remove(folder, ec);
  }
}

void remove_archived_copies(const fs::path& area_dir, const std::vector<PreparedAttachment>& prepared) {
  std::vector<std::string> local_paths;
  for (const auto& p : prepared)
    if (p.local_path) local_paths.push_back(*p.local_path);
  remove_archived_copies(area_dir, local_paths);
}

}  // namespace vq
