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
#include "tasks/task_texts.hpp"

namespace vq {
namespace {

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

}  // namespace

std::vector<std::string> run_pick_files_dialog(platform::Platform& platform, std::string title) {
  platform::FileDialog dialog;
  dialog.title = std::move(title);
  dialog.kind = platform::FileDialog::Kind::OpenFiles;
  dialog.multiple = true;
  auto chosen = platform::choose_and_wait(platform, std::move(dialog));
  std::vector<std::string> paths;
  if (!chosen) return paths;
  for (const auto& p : *chosen) paths.push_back(path_text(p));
  return paths;
}

std::string blob_kind(std::string_view ext) {
  return is_image_path(fs::path("x." + std::string(ext))) ? "image" : "file";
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

Result<DecodedBlob> decode_blob(std::string_view data_base64, std::string_view ext, std::string_view name) {
  auto data = base64_decode(data_base64);
  if (!data) return err(fmt::format("{}: invalid Base64 (length, symbol or padding)", texts::kImageDecodeFailed));
  if (data->empty()) return err(texts::kFileDataEmpty);
  if (data->size() > kMaxAttachmentBytes) return err(texts::kFileTooLargeToAdd);
  auto stored_ext = blob_extension(ext, name);
  if (!stored_ext) return err(texts::kUnsupportedExtension);
  return DecodedBlob{std::move(*data), std::move(*stored_ext)};
}

Result<TaskAttachment> add_task_blob(App& app, std::string_view task_id, std::string_view name, std::string_view ext,
                                     std::string_view data_base64) {
  auto tasks_dir = app.data_dir().tasks_dir();
  if (!tasks_dir) return tasks_dir.take_error();
  auto blob = decode_blob(data_base64, ext, name);
  if (!blob) return blob.take_error();

  auto local_path = write_archived_blob(tasks_dir.value(), task_id, blob->data, blob->ext);
  if (!local_path) return local_path.take_error();
  if (auto synced = sync_owner_archive(tasks_dir.value(), task_id); !synced) {
    remove_archived_copies(tasks_dir.value(), {local_path.value()});
    return err(fmt::format("{}: {}", texts::kFileWriteFailed, synced.error()));
  }

  auto stored = app.state().with_db([&](Database& db) -> Result<TaskAttachment> {
    if (!task_exists(db, task_id)) return err(texts::kTaskNotFound);
    if (count_task_attachments(db, task_id) >= kMaxAttachments) return err(attachment_limit_text());
    auto a = new_attachment<TaskAttachment>(db, task_id, blob_kind(blob->ext), std::string(name));
    a.local_path = local_path.value();
    VQ_TRY(insert_task_attachment(db, a));
    return a;
  });
  if (!stored) {
    remove_archived_copies(tasks_dir.value(), {local_path.value()});
    return stored;
  }
  emit_tasks_updated(app);
  return stored;
}

Result<std::vector<TaskAttachment>> add_task_files(App& app, std::string_view task_id,
                                                   const std::vector<std::string>& paths) {
  auto tasks_dir = app.data_dir().tasks_dir();
  if (!tasks_dir) return tasks_dir.take_error();
  auto prepared = archive_picked_files(tasks_dir.value(), task_id, paths);
  if (!prepared) return prepared.take_error();

  auto stored = app.state().with_db([&](Database& db) -> Result<std::vector<TaskAttachment>> {
    // A failed check removes this call's copies only: the task's earlier
    // attachments stay, also when the check failed for a database error.
    VQ_TRY(task_exists(db, task_id));
    return insert_prepared_attachments<TaskAttachment>(db, task_id, prepared.value());
  });
  if (!stored) {
    remove_archived_copies(tasks_dir.value(), prepared.value());
    return stored;
  }
  emit_tasks_updated(app);
  return stored;
}

}  // namespace vq
