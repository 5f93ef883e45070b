/*
 * Gives ideas their attachments by binding the shared row and archive helpers to the Attachment
 * record and the inspiration folder. Picked files go in two steps: the copies are archived first,
 * yielding PreparedAttachment values, and the rows are inserted later, so the insert has to clean
 * up after itself when it fails. Deleting one attachment runs the other way round, row first and
 * file second. Only the path update and the reordering write their own SQL here.
 */
#include "inspiration/idea_attachments.hpp"

#include <algorithm>
#include <set>

#include "attachments/attachment_helpers.hpp"
#include "attachments/attachment_rows.hpp"
#include "inspiration/idea_texts.hpp"
#include "tasks/task_texts.hpp"

namespace vq {

Result<std::string> write_idea_asset(const fs::path& inspiration_dir, std::string_view owner_id, std::string_view ext,
                                     std::string_view bytes) {
  return write_archived_blob(inspiration_dir, owner_id, bytes, ext);
}

Result<std::string> copy_idea_asset(const fs::path& inspiration_dir, std::string_view idea_id, const fs::path& source,
                                    std::string_view ext) {
  return archive_file(inspiration_dir, idea_id, source, ext);
}

Result<std::vector<PreparedAttachment>> add_idea_files(const fs::path& inspiration_dir, std::string_view idea_id,
                                                       const std::vector<std::string>& paths) {
  return archive_picked_files(inspiration_dir, idea_id, paths);
}

// A failed read and an idea without attachments both come back as an empty list, so a caller
// cannot tell them apart. In reorder_idea_attachments a failed read therefore refuses any
// non-empty order as a mismatch.
std::vector<Attachment> list_idea_attachments(Database& db, std::string_view idea_id) {
  auto list = list_owner_attachments<Attachment>(db, idea_id);
  if (!list) return {};
  return std::move(list).value();
}

std::int64_t count_idea_attachments(Database& db, std::string_view idea_id) {
  return count_owner_attachments<Attachment>(db, idea_id);
}

std::int64_t next_idea_attachment_position(Database& db, std::string_view idea_id) {
  return next_owner_attachment_position<Attachment>(db, idea_id);
}

Result<Attachment> get_idea_attachment(Database& db, std::string_view id) {
  auto a = find_attachment<Attachment>(db, id);
  if (!a) return err(texts::kAttachmentNotFound);
  return std::move(*a);
}

Result<std::vector<Attachment>> insert_idea_attachments(const fs::path& inspiration_dir, Database& db,
                                                        std::string_view idea_id,
                                                        const std::vector<PreparedAttachment>& prepared) {
  auto rows = insert_prepared_attachments<Attachment>(db, idea_id, prepared);
  // The copies were made before this call, so without the cleanup a failed insert would leave
  // files that no row points to. The insert's own error is still what the caller gets.
  if (!rows) remove_archived_copies(inspiration_dir, prepared);
  return rows;
}

Result<Attachment> add_idea_link_attachment(Database& db, std::string_view idea_id, std::string_view url,
                                            const std::optional<std::string>& title) {
  return insert_link_attachment<Attachment>(db, idea_id, url, title);
}

Status set_idea_attachment_paths(Database& db, std::string_view id, const std::optional<std::string>& source_path,
                                 const std::optional<std::string>& local_path) {
  auto st = db.prepare_cached("UPDATE inspiration_attachment SET source_path = ?1, local_path = ?2 WHERE id = ?3");
  if (!st) return st.take_error();
  st->bind(1, source_path).bind(2, local_path).bind(3, id);
  VQ_TRY(st->run());
  // An UPDATE that matches nothing is no error, so the change count is what reveals an unknown id.
  // Read it before another statement runs on this connection.
  if (db.changes() == 0) return err(texts::kAttachmentNotFound);
  return {};
}

Status rename_idea_attachment(Database& db, std::string_view id, std::string_view name) {
  return rename_attachment<Attachment>(db, id, name);
}

Status reorder_idea_attachments(Database& db, std::string_view idea_id, const std::vector<std::string>& ordered_ids) {
  auto current = list_idea_attachments(db, idea_id);
  std::set<std::string> known;
  for (const auto& a : current) known.insert(a.id);
  std::set<std::string> named(ordered_ids.begin(), ordered_ids.end());
  // The order must be a permutation of the current ids. With a and b stored, [a, b, a] fails on
  // length (3 against 2), [a, a] on its repeat (1 distinct of 2) and [a, c] on the set comparison.
  // An empty order passes for an idea without attachments.
  if (ordered_ids.size() != current.size() || named.size() != ordered_ids.size() || named != known)
    return err(texts::kAttachmentOrderMismatch);
  // A return from inside the loop skips the commit, so positions already written do not stay.
  auto tx = Transaction::begin(db);
  if (!tx) return tx.take_error();
  for (std::size_t i = 0; i < ordered_ids.size(); ++i) {
    auto st = db.prepare_cached("UPDATE inspiration_attachment SET position = ?1 WHERE id = ?2 AND idea_id = ?3");
    if (!st) return st.take_error();
    // The index becomes the position: [b, a] stores b at 0 and a at 1.
    st->bind(1, static_cast<std::int64_t>(i)).bind(2, ordered_ids[i]).bind(3, idea_id);
    VQ_TRY(st->run());
  }
  return tx->commit();
}

Status delete_idea_attachment(const fs::path& inspiration_dir, Database& db, std::string_view id) {
  // Read before the row goes, because local_path is needed afterwards to find the copy.
  auto attachment = find_attachment<Attachment>(db, id);
  if (!attachment) return err(texts::kAttachmentNotFound);
  // A failure here returns with the copy still in place, so a row that survives keeps its file.
  VQ_TRY(delete_attachment_row<Attachment>(db, id));
  // The user's own file (source_path) is never touched.
  if (attachment->local_path) remove_archived_copy(inspiration_dir, *attachment->local_path);
  return {};
}

void delete_idea_attachments(const fs::path& inspiration_dir, Database& db, std::string_view idea_id) {
  // Neither outcome is checked: the folder removal is tried even when the rows could not be
  // deleted.
  delete_owner_attachment_rows<Attachment>(db, idea_id);
  remove_owner_assets(inspiration_dir, idea_id);
}

}  // namespace vq
