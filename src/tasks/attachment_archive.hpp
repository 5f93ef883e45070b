#pragma once
// Archived copies of a task's files: tasks/assets/<task id>/<uuid>.<ext>,
// stored in the rows as "assets/<task id>/<file>". Only touches files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vq {

// One file or decoded blob; exactly this many bytes is still accepted.
inline constexpr std::uintmax_t kMaxAttachmentBytes = 33554432;

// Copies `source` (any regular file, read to its end) into the task's
// folder, creating it, and flushes the copy to disk. The task id must be a
// single plain path component: anything else never reaches the file system.
// "图片存档失败: {}" when the copy fails; "文件超过 32MB，无法添加：{}" when
// the source turns out larger than the limit.
Result<std::string> archive_task_file(const std::filesystem::path& tasks_dir, std::string_view task_id,
                                      const std::filesystem::path& source, std::string_view ext);

// Writes pasted data as a new file in the task's folder and flushes it to
// disk. "文件写入失败: {}".
Result<std::string> write_task_blob(const std::filesystem::path& tasks_dir, std::string_view task_id,
                                    std::string_view data, std::string_view ext);

// Flushes the task's folder and the folders above it up to the data folder,
// so the names of new copies survive a power cut: run before the commit that
// records them.
Status sync_task_archive(const std::filesystem::path& tasks_dir, std::string_view task_id);

// Deletes these copies (stored local paths) inside the tasks folder's
// assets; anything else and any failure is skipped.
void remove_task_archived_copies(const std::filesystem::path& tasks_dir, const std::vector<std::string>& local_paths);

}  // namespace vq
