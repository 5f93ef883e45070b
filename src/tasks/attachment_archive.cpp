#include "tasks/attachment_archive.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "base/files.hpp"
#include "base/ids.hpp"
#include "tasks/attachment_helpers.hpp"

namespace vq {
namespace {

struct ArchiveTarget {
  fs::path file;
  std::string local_path;
};

// The task's folder (created) and a fresh file name in it.
Result<ArchiveTarget> new_archive_target(const fs::path& tasks_dir, std::string_view task_id, std::string_view ext) {
  if (!is_plain_component(task_id)) return err(os_error_text(EINVAL));
  fs::path folder = tasks_dir / "assets" / fs::path(std::string(task_id));
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return err(os_error_text(ec));
  std::string name = fmt::format("{}.{}", new_uuid(), ext);
  return ArchiveTarget{folder / name, fmt::format("assets/{}/{}", task_id, name)};
}

Status write_new_file(const fs::path& path, std::string_view data) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return err(os_error_text(errno));
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      ::unlink(path.c_str());
      return err(os_error_text(e));
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(path.c_str());
    return err(os_error_text(e));
  }
  return {};
}

}  // namespace

Result<std::string> archive_task_file(const fs::path& tasks_dir, std::string_view task_id, const fs::path& source,
                                      std::string_view ext) {
  auto target = new_archive_target(tasks_dir, task_id, ext);
  if (!target) return target.take_error();
  std::error_code ec;
  fs::copy_file(source, target->file, fs::copy_options::none, ec);
  if (ec) {
    std::error_code ignored;
    // A partial copy is of no use; a file that was there before is not ours.
    if (ec != std::errc::file_exists) fs::remove(target->file, ignored);
    return err(fmt::format("图片存档失败: {}", os_error_text(ec)));
  }
  return target->local_path;
}

Result<std::string> write_task_blob(const fs::path& tasks_dir, std::string_view task_id, std::string_view data,
                                    std::string_view ext) {
  auto target = new_archive_target(tasks_dir, task_id, ext);
  if (!target) return target.take_error();
  if (auto s = write_new_file(target->file, data); !s) {
    return err(fmt::format("文件写入失败: {}", s.error()));
  }
  return target->local_path;
}

void remove_task_archived_copies(const fs::path& tasks_dir, const std::vector<std::string>& local_paths) {
  for (const auto& p : local_paths) remove_archived_copy(tasks_dir, p);
}

}  // namespace vq
