/*
 * Copies files into the archive of an idea, records them as attachment rows, and reads files back
 * for the page. Storing a blob or attaching files goes through the shared owner helpers, which
 * idea_owner adapts to ideas. Creating a composite idea and relinking do their own work in two
 * stages: files are copied first, then rows are written inside with_db, and a failed row step
 * undoes the earlier ones by hand. Paths the user supplied are remembered only after success, and
 * read_file_as_base64 later consults that record to decide what it may read.
 */
#include "inspiration/idea_file_jobs.hpp"

#include <fmt/format.h>

#include <system_error>

#include "attachments/attachment_helpers.hpp"
#include "attachments/attachment_rows.hpp"
#include "attachments/owner_files.hpp"
#include "base/files.hpp"
#include "base/ids.hpp"
#include "base/text_trim.hpp"
#include "base/utf8.hpp"
#include "inspiration/idea_attachments.hpp"
#include "inspiration/idea_store.hpp"
#include "inspiration/idea_texts.hpp"
#include "shell/shell_texts.hpp"
#include "shell/user_given_paths.hpp"

namespace vq {
namespace {

// The callbacks hold the id as a view and the app by reference, so the owner must not outlive the
// call that builds it. The first callback fails when the idea does not exist; the second announces
// a change to the store.
AttachmentOwner idea_owner(App& app, const fs::path& inspiration_dir, std::string_view idea_id) {
  return {inspiration_dir, idea_id,
          [idea_id](Database& db) -> Status {
            VQ_TRY(get_idea(db, idea_id));
            return {};
          },
          [&app] { emit_store_changed(app, "idea"); }};
}

// Takes back the idea row when a later step of create_composite_idea fails. An id that matches no
// row deletes nothing and is no error.
Status delete_idea_row(Database& db, std::string_view id) {
  auto st = db.prepare_cached("DELETE FROM inspiration WHERE id = ?1");
  if (!st) return st.take_error();
  return st->bind(1, id).run();
}

bool has_control_char(std::string_view text) {
  // Judged by decoded character, not by byte, so the separate bytes of a multi-byte UTF-8
  // character are never tested on their own.
  for (char32_t c : decode_utf8_lossy(text))
    if (is_control_char(c)) return true;
  return false;
}

// Inside the attachment archives of the folder in use or the default one.
bool in_attachment_archives(App& app, const fs::path& canonical) {
  // Both folders count because an archive may sit in the current data folder or in the default
  // one. The path must already be canonical: containment says little about a path that still holds
  // links or dot-dot parts.
  const fs::path roots[] = {app.data_dir().current(), app.data_dir().default_dir()};
  for (const auto& root : roots)
    for (const char* area : {"inspiration", "tasks"})
      if (is_within(root / area / "assets", canonical)) return true;
  return false;
}

}  // namespace

Result<Attachment> store_idea_blob(App& app, std::string_view idea_id, std::string_view name, std::string_view ext,
                                   std::string_view data_base64) {
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return dir.take_error();
  return add_owner_blob<Attachment>(app, idea_owner(app, dir.value(), idea_id), name, ext, data_base64);
}

Result<std::vector<Attachment>> attach_idea_files(App& app, std::string_view idea_id,
                                                  const std::vector<std::string>& paths) {
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return dir.take_error();
  auto stored = add_owner_files<Attachment>(app, idea_owner(app, dir.value(), idea_id), paths);
  // Their sources stay readable for this run; a source a row merely records
  // (an imported backup's, say) never becomes readable.
  if (stored) remember_user_given_paths(app, paths);
  return stored;
}

Result<Idea> create_composite_idea(App& app, std::string_view title, std::string_view content,
                                   const std::vector<std::string>& paths, const std::vector<LinkInput>& urls) {
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return dir.take_error();
  // The id is made before any row exists because the file copies are filed under it.
  const std::string id = new_uuid();
  std::vector<PreparedAttachment> prepared;
  if (!paths.empty()) {
    // Copying comes before with_db so that large files do not hold up other users of the database.
    // An idea without paths skips this and goes on with an empty list.
    auto files = add_idea_files(dir.value(), id, paths);
    if (!files) return files.take_error();
    prepared = std::move(files).value();
  }
  // The steps run as idea, files, links, and each failure undoes what came before it. If the third
  // link fails, for example, the idea row goes and then its attachments are cleaned up.
  auto created = app.state().with_db([&](Database& db) -> Result<Idea> {
    if (auto idea = insert_idea(db, id, title, content); !idea) {
      // The copies were made before this insert, so they need clearing even though no idea row was
      // written.
      delete_idea_attachments(dir.value(), db, id);
      return idea.take_error();
    }
    if (auto rows = insert_idea_attachments(dir.value(), db, id, prepared); !rows) {
      (void)delete_idea_row(db, id);
      return rows.take_error();
    }
    for (const auto& link : urls) {
      if (auto added = add_idea_link_attachment(db, id, link.url, link.title); !added) {
        (void)delete_idea_row(db, id);
        delete_idea_attachments(dir.value(), db, id);
        return added.take_error();
      }
    }
    return get_idea(db, id);
  });
  if (created) {
    remember_user_given_paths(app, paths);
    emit_store_changed(app, "idea");
  }
  return created;
}

Result<Attachment> relink_idea_attachment(App& app, std::string_view attachment_id, std::string_view new_path) {
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return dir.take_error();
  // This first read supplies the kind and the owning idea, which decide whether and where a copy
  // is made. It is released before the file work, so the row is read again below.
  auto before = app.state().with_db([&](Database& db) { return get_idea_attachment(db, attachment_id); });
  if (!before) return before.take_error();

  fs::path source{std::string(new_path)};
  std::error_code ec;
  // The file is checked before anything is copied or changed, so a missing path, a folder or an
  // oversized file leaves the attachment as it was. A file of exactly kMaxAttachmentBytes is still
  // accepted.
  auto status = fs::status(source, ec);
  if (ec || !fs::exists(status)) return err(texts::kNewFileMissing);
  if (!fs::is_regular_file(status)) return err(texts::kTargetNotAFile);
  auto size = fs::file_size(source, ec);
  if (ec) return err(texts::kNewFileMissing);
  if (size > kMaxAttachmentBytes) return err(texts::kFileTooLargeToLink);

  // Stays empty for a kind other than image, and that empty value is what clears the archived path
  // of a plain file further down.
  std::optional<std::string> copy;
  if (before->kind == "image") {
    auto archived = copy_idea_asset(dir.value(), before->idea_id, source, lowercase_extension(source));
    if (!archived) return archived.take_error();
    copy = std::move(archived).value();
  }
  // Undoes the new archive copy when the row cannot be updated; it does nothing when no copy was
  // made.
  auto drop_copy = [&] {
    if (copy) remove_archived_copies(dir.value(), {*copy});
  };
  auto relinked = app.state().with_db([&](Database& db) -> Result<Attachment> {
    // Read again: the row may have changed while the file was copied.
    auto row = get_idea_attachment(db, attachment_id);
    if (!row) {
      drop_copy();
      return row.take_error();
    }
    // Reached when the row was not an image at the first read but is one now. No copy was made in
    // that case, so there is nothing to drop.
    if (row->kind == "image" && !copy) return err(texts::kImageAttachmentLacksCopy);
    if (auto s = set_idea_attachment_paths(db, attachment_id, std::string(new_path), copy); !s) {
      drop_copy();
      return s.take_error();
    }
    // The old copy goes only after the row names its replacement. The row variable still holds the
    // path from before the update.
    if (row->local_path) {
      fs::path old_file = resolve_data_path(dir.value(), *row->local_path);
      // Old and new may resolve to the same place, and removing the old copy would then delete the
      // file the row now names. Normalizing first makes a/./b and a/b compare equal.
      bool same = copy && resolve_data_path(dir.value(), *copy).lexically_normal() == old_file.lexically_normal();
      if (!same) remove_archived_copy(dir.value(), *row->local_path);
    }
    return get_idea_attachment(db, attachment_id);
  });
  if (relinked) {
    remember_user_given_paths(app, {std::string(new_path)});
    emit_store_changed(app, "idea");
  }
  return relinked;
}

std::vector<bool> check_paths_exist(const std::vector<std::string>& paths) {
  std::vector<bool> out;
  out.reserve(paths.size());
  for (const auto& p : paths) {
    std::error_code ec;
    // The error code is tested after the status call has filled it, so a path whose status cannot
    // be read counts as absent. The results keep the order and number of the input paths.
    out.push_back(!p.empty() && fs::exists(fs::status(fs::path(p), ec)) && !ec);
  }
  return out;
}

Result<std::string> read_file_as_base64(App& app, std::string_view path) {
  std::string trimmed = trim_text(path);
  // The limit is 2048 bytes after trimming, not characters, so a path in a multi-byte script
  // reaches it sooner.
  if (trimmed.empty() || trimmed.size() > 2048 || has_control_char(trimmed)) return err(texts::kInvalidFilePath);
  std::error_code ec;
  // Resolves links and dot-dot parts, so the permission check below looks at the file that would
  // really be opened. A link inside the archive that points elsewhere is judged by its
  // destination. This also fails for a path that does not exist.
  fs::path canonical = fs::canonical(fs::path(trimmed), ec);
  if (ec) return err(texts::kFileGoneOrMoved);
  // Comes before the type and size checks, so those details are reported only for files the caller
  // may read.
  if (!in_attachment_archives(app, canonical) && !user_given_paths(app).contains(canonical))
    return err(texts::kFileNotReadable);

  auto status = fs::status(canonical, ec);
  if (ec) return err(texts::kFileGoneOrMoved);
  if (!fs::is_regular_file(status)) return err(texts::kTargetNotAFile);
  auto size = fs::file_size(canonical, ec);
  if (ec) return err(texts::kFileGoneOrMoved);
  if (size > kMaxAttachmentBytes) return err(texts::kFileTooLargeForBoard);
  auto bytes = read_file(canonical);
  if (!bytes) return err(fmt::format("{}: {}", texts::kFileReadFailed, bytes.error()));
  // Checked again on the bytes actually read, since the file can grow between the size query and
  // the read.
  if (bytes->size() > kMaxAttachmentBytes) return err(texts::kFileTooLargeForBoard);
  return base64_encode(bytes.value());
}

}  // namespace vq
