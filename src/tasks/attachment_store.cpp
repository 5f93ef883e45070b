/*
 * Binds the shared owner attachment templates to TaskAttachment, with the task id as the owner id,
 * so most operations here are thin calls into them. Loading the whole table is the exception and
 * steps through its own query. Where a deletion also covers files, the database is changed first
 * and the archived copies go afterwards.
 */
#include "tasks/attachment_store.hpp"

#include "attachments/attachment_helpers.hpp"
#include "base/record_sql.hpp"
#include "tasks/task_store.hpp"
#include "tasks/task_texts.hpp"

namespace vq {
namespace {

const std::string kListAllSql = select_sql<TaskAttachment>("ORDER BY position ASC, rowid ASC");

}  // namespace

Result<TaskAttachment> map_attachment_row(const Statement& row) { return read_row<TaskAttachment>(row); }

Result<std::vector<TaskAttachment>> list_task_attachments(Database& db, std::string_view task_id) {
  return list_owner_attachments<TaskAttachment>(db, task_id);
}

Result<std::unordered_map<std::string, std::vector<TaskAttachment>>> load_all_task_attachments(Database& db) {
  std::unordered_map<std::string, std::vector<TaskAttachment>> out;
  auto st = db.prepare_cached(kListAllSql);
  if (!st) return st.take_error();
  for (;;) {
    auto row = st->step();
    if (!row) return row.take_error();
    if (!row.value()) break;
    // A row that cannot be read is left out and the loop goes on; a failed prepare or step ends
    // the load with an error.
    if (auto a = map_attachment_row(*st)) {
      // The group is looked up before the move, since its key is read from the record that the
      // next line gives away.
      auto& group = out[a->task_id];
      group.push_back(std::move(a).value());
    }
  }
  return out;
}

std::optional<TaskAttachment> get_task_attachment(Database& db, std::string_view id) {
  return find_attachment<TaskAttachment>(db, id);
}

Status rename_task_attachment(Database& db, std::string_view id, std::string_view name) {
  return rename_attachment<TaskAttachment>(db, id, name);
}

void delete_task_attachments(const std::filesystem::path& tasks_dir, Database& db, std::string_view task_id) {
  delete_owner_attachment_rows<TaskAttachment>(db, task_id);
  remove_owner_assets(tasks_dir, task_id);
}

Status delete_task_attachment_row(Database& db, std::string_view id) {
  return delete_attachment_row<TaskAttachment>(db, id);
}

Status delete_task_attachment(const std::filesystem::path& tasks_dir, Database& db, std::string_view id) {
  auto attachment = get_task_attachment(db, id);
  if (!attachment) return err(texts::kAttachmentNotFound);
  // A failed row delete returns here, so the archived file stays as long as a row still points to
  // it.
  VQ_TRY(delete_task_attachment_row(db, id));
  // A file the user attached from elsewhere is never touched.
  if (attachment->local_path) remove_archived_copy(tasks_dir, *attachment->local_path);
  return {};
}

Result<TaskAttachment> add_task_link_attachment(Database& db, std::string_view task_id, std::string_view url,
                                                const std::optional<std::string>& title) {
  VQ_TRY(task_exists(db, task_id));
  return insert_link_attachment<TaskAttachment>(db, task_id, url, title);
}

}  // namespace vq
