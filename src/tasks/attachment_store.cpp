#include "tasks/attachment_store.hpp"

#include <fmt/format.h>

#include "base/http_fetch.hpp"
#include "base/ids.hpp"
#include "base/record_sql.hpp"
#include "base/text_trim.hpp"
#include "base/time.hpp"
#include "tasks/attachment_helpers.hpp"
#include "tasks/task_store.hpp"

namespace vq {
namespace {

const std::string kListSql = select_sql<TaskAttachment>("WHERE task_id = ?1 ORDER BY position ASC, rowid ASC");
const std::string kListAllSql = select_sql<TaskAttachment>("ORDER BY position ASC, rowid ASC");
const std::string kGetSql = select_sql<TaskAttachment>("WHERE id = ?1");

std::int64_t scalar_or_zero(Database& db, const std::string& sql, std::string_view task_id) {
  auto st = db.prepare_cached(sql);
  if (!st) return 0;
  st->bind(1, task_id);
  auto row = st->step();
  if (!row || !row.value() || !st->is_integer(0)) return 0;
  return st->integer(0);
}

}  // namespace

Result<TaskAttachment> map_attachment_row(const Statement& row) { return read_row<TaskAttachment>(row); }

Result<std::vector<TaskAttachment>> list_task_attachments(Database& db, std::string_view task_id) {
  std::vector<TaskAttachment> out;
  auto st = db.prepare_cached(kListSql);
  if (!st) return st.take_error();
  st->bind(1, task_id);
  for (;;) {
    auto row = st->step();
    if (!row) return row.take_error();
    if (!row.value()) break;
    if (auto a = map_attachment_row(*st)) out.push_back(std::move(a).value());
  }
  return out;
}

Result<std::unordered_map<std::string, std::vector<TaskAttachment>>> load_all_task_attachments(Database& db) {
  std::unordered_map<std::string, std::vector<TaskAttachment>> out;
  auto st = db.prepare_cached(kListAllSql);
  if (!st) return st.take_error();
  for (;;) {
    auto row = st->step();
    if (!row) return row.take_error();
    if (!row.value()) break;
    if (auto a = map_attachment_row(*st)) {
      auto& group = out[a->task_id];
      group.push_back(std::move(a).value());
    }
  }
  return out;
}

std::optional<TaskAttachment> get_task_attachment(Database& db, std::string_view id) {
  auto st = db.prepare_cached(kGetSql);
  if (!st) return std::nullopt;
  st->bind(1, id);
  auto row = st->step();
  if (!row || !row.value()) return std::nullopt;
  auto a = map_attachment_row(*st);
  if (!a) return std::nullopt;
  return std::move(a).value();
}

std::int64_t count_task_attachments(Database& db, std::string_view task_id) {
  return scalar_or_zero(db, "SELECT COUNT(*) FROM task_attachment WHERE task_id = ?1", task_id);
}

std::int64_t next_task_attachment_position(Database& db, std::string_view task_id) {
  return scalar_or_zero(db, "SELECT COALESCE(MAX(position), -1) + 1 FROM task_attachment WHERE task_id = ?1",
                        task_id);
}

Status insert_task_attachment(Database& db, const TaskAttachment& a) {
  return write_row(db, a, record_sql::Use::Insert);
}

Status rename_task_attachment(Database& db, std::string_view id, std::string_view name) {
  auto trimmed = trim_view(name);
  if (trimmed.empty()) return err("附件名不能为空");
  auto st = db.prepare_cached("UPDATE task_attachment SET name = ?1 WHERE id = ?2");
  if (!st) return st.take_error();
  st->bind(1, trimmed).bind(2, id);
  VQ_TRY(st->run());
  if (db.changes() == 0) return err("附件不存在");
  return {};
}

void delete_task_attachments(const std::filesystem::path& tasks_dir, Database& db, std::string_view task_id) {
  if (auto st = db.prepare_cached("DELETE FROM task_attachment WHERE task_id = ?1")) {
    st->bind(1, task_id);
    (void)st->run();
  }
  remove_owner_assets(tasks_dir, task_id);
}

Status delete_task_attachment_row(Database& db, std::string_view id) {
  auto st = db.prepare_cached("DELETE FROM task_attachment WHERE id = ?1");
  if (!st) return st.take_error();
  st->bind(1, id);
  return st->run();
}

Status delete_task_attachment(const std::filesystem::path& tasks_dir, Database& db, std::string_view id) {
  auto attachment = get_task_attachment(db, id);
  if (!attachment) return err("附件不存在");
  VQ_TRY(delete_task_attachment_row(db, id));
  // A file the user attached from elsewhere is never touched.
  if (attachment->local_path) remove_archived_copy(tasks_dir, *attachment->local_path);
  return {};
}

Result<TaskAttachment> add_task_link_attachment(Database& db, std::string_view task_id, std::string_view url,
                                                const std::optional<std::string>& title) {
  VQ_TRY(task_exists(db, task_id));
  auto trimmed_url = trim_view(url);
  if (!is_http_url(trimmed_url)) return err("仅支持 http(s) 链接");
  if (count_task_attachments(db, task_id) >= kMaxAttachments)
    return err(fmt::format("附件总数超过上限 {}", kMaxAttachments));
  TaskAttachment a;
  a.id = new_uuid();
  a.task_id = std::string(task_id);
  a.kind = "link";
  a.name = title && !is_blank(*title) ? *title : std::string(trimmed_url);
  a.url = std::string(trimmed_url);
  a.position = next_task_attachment_position(db, task_id);
  a.created_at = now_timestamp();
  VQ_TRY(insert_task_attachment(db, a));
  return a;
}

}  // namespace vq
