#include "tasks/attachment_jobs.hpp"

#include <system_error>

#include <fmt/format.h>

#include "base/files.hpp"
#include "base/ids.hpp"
#include "base/time.hpp"
#include "platform/main_thread.hpp"
#include "tasks/attachment_archive.hpp"
#include "tasks/attachment_helpers.hpp"
#include "tasks/attachment_store.hpp"
#include "tasks/task_events.hpp"
#include "tasks/task_store.hpp"

namespace vq {
namespace {

std::string limit_text() { return fmt::format("附件总数超过上限 {}", kMaxAttachments); }

bool is_short_alnum(std::string_view ext) {
  if (ext.empty() || ext.size() > 8) return false;
  for (char c : ext)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The three refusals of a path, checked for every path before anything is copied.
Status check_source_file(const std::string& path) {
  std::error_code ec;
  auto status = fs::status(fs::path(path), ec);
  if (ec || !fs::exists(status)) return err(fmt::format("文件不存在：{}", path));
  if (!fs::is_regular_file(status)) return err(fmt::format("暂不支持文件夹导入：{}", path));
  auto size = fs::file_size(fs::path(path), ec);
  if (ec) return err(fmt::format("文件不存在：{}", path));
  if (size > kMaxAttachmentBytes) return err(fmt::format("文件超过 32MB，无法添加：{}", path));
  return {};
}

std::string file_name_of(const std::string& path) {
  auto name = fs::path(path).filename();
  return name.empty() ? path : path_text(name);
}

}  // namespace

std::vector<std::string> run_pick_files_dialog(platform::Platform& platform) {
  platform::FileDialog dialog;
  dialog.kind = platform::FileDialog::Kind::OpenFiles;
  dialog.multiple = true;
  auto chosen = platform::choose_and_wait(platform, std::move(dialog));
  std::vector<std::string> paths;
  if (!chosen) return paths;
  for (const auto& p : *chosen) paths.push_back(path_text(p));
  return paths;
}

std::optional<std::string> blob_extension(std::string_view ext, std::string_view name) {
  std::string lower = ascii_lower(ext);
  if (lower == "bin") {
    // A pasted document whose type the page did not know keeps its own extension.
    std::string own = lowercase_extension(fs::path(std::string(name)));
    if (is_short_alnum(own)) return own;
  }
  if (!is_short_alnum(lower)) return std::nullopt;
  return lower;
}

Result<TaskAttachment> add_task_blob(App& app, std::string_view task_id, std::string_view name, std::string_view ext,
                                     std::string_view data_base64) {
  auto data = base64_decode(data_base64);
  if (!data) return err("图片数据解码失败: invalid Base64 (length, symbol or padding)");
  auto tasks_dir = app.data_dir().tasks_dir();
  if (!tasks_dir) return tasks_dir.take_error();
  if (data->empty()) return err("文件数据为空");
  if (data->size() > kMaxAttachmentBytes) return err("文件超过 32MB，无法添加");
  auto stored_ext = blob_extension(ext, name);
  if (!stored_ext) return err("不支持的文件扩展名");

  auto local_path = write_task_blob(tasks_dir.value(), task_id, *data, *stored_ext);
  if (!local_path) return local_path.take_error();
  if (auto synced = sync_task_archive(tasks_dir.value(), task_id); !synced) {
    remove_task_archived_copies(tasks_dir.value(), {local_path.value()});
    return err(fmt::format("文件写入失败: {}", synced.error()));
  }

  auto stored = app.state().with_db([&](Database& db) -> Result<TaskAttachment> {
    if (!task_exists(db, task_id)) return err("任务不存在");
    if (count_task_attachments(db, task_id) >= kMaxAttachments) return err(limit_text());
    TaskAttachment a;
    a.id = new_uuid();
    a.task_id = std::string(task_id);
    a.kind = is_image_path(fs::path("x." + *stored_ext)) ? "image" : "file";
    a.name = std::string(name);
    a.local_path = local_path.value();
    a.position = next_task_attachment_position(db, task_id);
    a.created_at = now_timestamp();
    VQ_TRY(insert_task_attachment(db, a));
    return a;
  });
  if (!stored) {
    remove_task_archived_copies(tasks_dir.value(), {local_path.value()});
    return stored;
  }
  emit_tasks_updated(app);
  return stored;
}

Result<std::vector<TaskAttachment>> add_task_files(App& app, std::string_view task_id,
                                                   const std::vector<std::string>& paths) {
  auto tasks_dir = app.data_dir().tasks_dir();
  if (!tasks_dir) return tasks_dir.take_error();
  if (paths.empty()) return err("没有可添加的文件");
  for (const auto& p : paths) VQ_TRY(check_source_file(p));

  struct Entry {
    std::string name, kind, source_path, local_path;
  };
  std::vector<Entry> entries;
  std::vector<std::string> copies;  // made by this call only
  for (const auto& p : paths) {
    fs::path source(p);
    auto local_path = archive_task_file(tasks_dir.value(), task_id, source, lowercase_extension(source));
    if (!local_path) {
      remove_task_archived_copies(tasks_dir.value(), copies);
      return local_path.take_error();
    }
    copies.push_back(local_path.value());
    entries.push_back({file_name_of(p), is_image_path(source) ? "image" : "file", p, local_path.value()});
  }
  // Each copy is on disk already; its name in the folders must be too before
  // a row promises the file.
  if (auto synced = sync_task_archive(tasks_dir.value(), task_id); !synced) {
    remove_task_archived_copies(tasks_dir.value(), copies);
    return err(fmt::format("图片存档失败: {}", synced.error()));
  }

  auto stored = app.state().with_db([&](Database& db) -> Result<std::vector<TaskAttachment>> {
    // A failed check removes this call's copies only: the task's earlier
    // attachments stay, also when the check failed for a database error.
    VQ_TRY(task_exists(db, task_id));
    auto count = count_task_attachments(db, task_id);
    if (count + static_cast<std::int64_t>(entries.size()) > kMaxAttachments) return err(limit_text());
    auto position = next_task_attachment_position(db, task_id);
    auto created_at = now_timestamp();
    std::vector<TaskAttachment> rows;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      TaskAttachment a;
      a.id = new_uuid();
      a.task_id = std::string(task_id);
      a.kind = entries[i].kind;
      a.name = entries[i].name;
      a.source_path = entries[i].source_path;
      a.local_path = entries[i].local_path;
      a.position = position + static_cast<std::int64_t>(i);
      a.created_at = created_at;
      if (auto s = insert_task_attachment(db, a); !s) {
        for (const auto& done : rows) (void)delete_task_attachment_row(db, done.id);
        return s.take_error();
      }
      rows.push_back(std::move(a));
    }
    return rows;
  });
  if (!stored) {
    remove_task_archived_copies(tasks_dir.value(), copies);
    return stored;
  }
  emit_tasks_updated(app);
  return stored;
}

}  // namespace vq
