/*
 * Puts a task's files on disk, removes them again, and hands back the relative path that the rows
 * store. Both writers get a target from new_archive_target, fill it and return its local_path;
 * sync_task_archive then makes the new names durable.
 */
#include "tasks/attachment_archive.hpp"

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "base/files.hpp"
#include "base/ids.hpp"
#include "tasks/attachment_helpers.hpp"

namespace vq {
namespace {

// One place in two forms: file is the path to write to, local_path the same place relative to the
// tasks folder, with forward slashes on every platform.
struct ArchiveTarget {
  fs::path file;
  std::string local_path;
};

// The task's folder (created) and a fresh file name in it.
Result<ArchiveTarget> new_archive_target(const fs::path& tasks_dir, std::string_view task_id, std::string_view ext) {
  // Checked before any path is built: an id of ".." would otherwise lead out of the assets folder.
  if (!is_plain_component(task_id)) return err(os_error_text(EINVAL));
  fs::path folder = tasks_dir / "assets" / fs::path(std::string(task_id));
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return err(os_error_text(ec));
  std::string name = fmt::format("{}.{}", new_uuid(), ext);
  return ArchiveTarget{folder / name, fmt::format("assets/{}/{}", task_id, name)};
}

}  // namespace

Result<std::string> archive_task_file(const fs::path& tasks_dir, std::string_view task_id, const fs::path& source,
                                      std::string_view ext) {
  auto target = new_archive_target(tasks_dir, task_id, ext);
  if (!target) return target.take_error();
  auto copied = copy_regular_file(source, target->file, kMaxAttachmentBytes);
  // Two checks are needed: a copy that returned no error may still have ended at the size limit.
  if (!copied) return err(fmt::format("图片存档失败: {}", copied.error()));
  // The size checked beforehand may not be what was there to read.
  if (copied.value() == CopyEnd::TooLarge) return err(fmt::format("文件超过 32MB，无法添加：{}", path_text(source)));
  return target->local_path;
}

Result<std::string> write_task_blob(const fs::path& tasks_dir, std::string_view task_id, std::string_view data,
                                    std::string_view ext) {
  auto target = new_archive_target(tasks_dir, task_id, ext);
  if (!target) return target.take_error();
  if (auto s = write_new_file_synced(target->file, data); !s) {
    return err(fmt::format("文件写入失败: {}", s.error()));
  }
  return target->local_path;
}

Status sync_task_archive(const fs::path& tasks_dir, std::string_view task_id) {
  if (!is_plain_component(task_id)) return err(os_error_text(EINVAL));
  // The task's folder, and each folder above it that may have just gained it.
  fs::path folder = tasks_dir / "assets" / fs::path(std::string(task_id));
  // Innermost first, stopping at the first failure. For /d/tasks and task t1 this flushes
  // /d/tasks/assets/t1, /d/tasks/assets, /d/tasks and /d.
  for (const fs::path& f : {folder, folder.parent_path(), tasks_dir, tasks_dir.parent_path()}) VQ_TRY(sync_folder(f));
  return {};
}

void remove_task_archived_copies(const fs::path& tasks_dir, const std::vector<std::string>& local_paths) {
  for (const auto& p : local_paths) remove_archived_copy(tasks_dir, p);
}

}  // namespace vq
