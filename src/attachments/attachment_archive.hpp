#pragma once
// Archived copies of an owner's files, shared by tasks and ideas:
// <area>/assets/<owner id>/<uuid>.<ext>, stored in the rows as
// "assets/<owner id>/<file>" relative to the area folder ("tasks" or
// "inspiration"). Only touches files.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vq {

// One file or decoded blob; exactly this many bytes is still accepted.
inline constexpr std::uintmax_t kMaxAttachmentBytes = 33554432;

// A picked file copied into the archive (or another attachment made ready
// for a new owner), not yet in the database.
struct PreparedAttachment {
  std::string name;
  std::optional<std::string> source_path;
  std::optional<std::string> local_path;
  std::string kind;  // "image" or "file"; "link" when an idea's link is copied to a task
  std::optional<std::string> url;
};

// Copies `source` (any regular file, read to its end) into the owner's
// folder, creating it, and flushes the copy to disk. The owner id must be a
// single plain path component: anything else never reaches the file system.
// "图片存档失败: {}" when the copy fails; "文件超过 32MB，无法添加：{}" when
// the source turns out larger than the limit.
Result<std::string> archive_file(const std::filesystem::path& area_dir, std::string_view owner_id,
                                 const std::filesystem::path& source, std::string_view ext);

// Writes pasted data as a new file in the owner's folder and flushes it to
// disk. "文件写入失败: {}".
Result<std::string> write_archived_blob(const std::filesystem::path& area_dir, std::string_view owner_id,
                                        std::string_view data, std::string_view ext);

// Flushes the owner's folder and the folders above it up to the data folder,
// so the names of new copies survive a power cut: run before the commit that
// records them.
Status sync_owner_archive(const std::filesystem::path& area_dir, std::string_view owner_id);

// Picked files, all or none: every path is checked before anything is copied
// ("没有可添加的文件", "文件不存在：{}", "暂不支持文件夹导入：{}",
// "文件超过 32MB，无法添加：{}"), then each is copied into the owner's folder
// and the folder flushed. A failure removes the copies this call made.
Result<std::vector<PreparedAttachment>> archive_picked_files(const std::filesystem::path& area_dir,
                                                             std::string_view owner_id,
                                                             const std::vector<std::string>& paths);

// Deletes these copies (stored local paths) inside the area folder's assets,
// and their owner folders when that leaves them empty; anything else and any
// failure is skipped. For undoing a call that failed.
void remove_archived_copies(const std::filesystem::path& area_dir, const std::vector<std::string>& local_paths);
void remove_archived_copies(const std::filesystem::path& area_dir, const std::vector<PreparedAttachment>& prepared);

}  // namespace vq
