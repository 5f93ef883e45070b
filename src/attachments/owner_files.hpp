#pragma once
// Adding picked files and pasted data to an attachment owner (a task, an
// idea): one flow for every owner. Files are copied and flushed before the
// database lock is taken; the rows are written under it after the owner's
// check; any failure removes the copies this call made and nothing else (the
// owner's earlier files stay). Runs on the blocking pool.
#include <fmt/format.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "attachments/attachment_archive.hpp"
#include "attachments/attachment_rows.hpp"

namespace vq {

// Pasted or dropped data, checked as every attachment blob is: Base64
// ("图片数据解码失败: ..."), not empty ("文件数据为空"), at most 32 MiB
// ("文件超过 32MB，无法添加") and a usable extension ("不支持的文件扩展名").
struct DecodedBlob {
  std::string data;
  std::string ext;
};
Result<DecodedBlob> decode_blob(std::string_view data_base64, std::string_view ext, std::string_view name);

// The extension a blob is stored with: lower-cased `ext`, 1 to 8 ASCII
// letters or digits; when the page could only say "bin", the extension of
// `name` if it has a usable one. None: refused.
std::optional<std::string> blob_extension(std::string_view ext, std::string_view name);
// "image" when a file of that extension is shown as a picture, else "file".
std::string blob_kind(std::string_view ext);

// Whose attachments these are: the area folder its copies go under, the check
// made under the database lock before rows are written (that it exists), and
// what tells the windows afterwards.
struct AttachmentOwner {
  std::filesystem::path area_dir;
  std::string_view id;
  std::function<Status(Database&)> exists;
  std::function<void()> announce;
};

// Copies of the files at `paths`, all or none, in the order given.
template <AttachmentRecord R>
Result<std::vector<R>> add_owner_files(App& app, const AttachmentOwner& owner, const std::vector<std::string>& paths) {
  auto prepared = archive_picked_files(owner.area_dir, owner.id, paths);
  if (!prepared) return prepared.take_error();
  auto stored = app.state().with_db([&](Database& db) -> Result<std::vector<R>> {
    VQ_TRY(owner.exists(db));
    return insert_prepared_attachments<R>(db, owner.id, prepared.value());
  });
  if (!stored) {
    remove_archived_copies(owner.area_dir, prepared.value());
    return stored;
  }
  owner.announce();
  return stored;
}

// Pasted or dropped data as a new archived file of the owner.
template <AttachmentRecord R>
Result<R> add_owner_blob(App& app, const AttachmentOwner& owner, std::string_view name, std::string_view ext,
                         std::string_view data_base64) {
  auto blob = decode_blob(data_base64, ext, name);
  if (!blob) return blob.take_error();
  auto room_for_one = [&](Database& db) -> Status {
    VQ_TRY(owner.exists(db));
    if (count_owner_attachments<R>(db, owner.id) >= kMaxAttachments) return err(attachment_limit_text());
    return {};
  };
  // No file is written for an owner that is not there or is full.
  VQ_TRY(app.state().with_db(room_for_one));

  auto local_path = write_archived_blob(owner.area_dir, owner.id, blob->data, blob->ext);
  if (!local_path) return local_path.take_error();
  if (auto synced = sync_owner_archive(owner.area_dir, owner.id); !synced) {
    remove_archived_copies(owner.area_dir, {local_path.value()});
    return err(fmt::format("{}: {}", texts::kFileWriteFailed, synced.error()));
  }
  auto stored = app.state().with_db([&](Database& db) -> Result<R> {
    VQ_TRY(room_for_one(db));  // it may have changed meanwhile
    auto a = new_attachment<R>(db, owner.id, blob_kind(blob->ext), std::string(name));
    a.local_path = local_path.value();
    VQ_TRY(insert_attachment_row(db, a));
    return a;
  });
  if (!stored) {
    remove_archived_copies(owner.area_dir, {local_path.value()});
    return stored;
  }
  owner.announce();
  return stored;
}

}  // namespace vq
