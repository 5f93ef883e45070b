#pragma once
// The rows of an attachment table, shared by task attachments
// (`task_attachment`) and idea attachments (`inspiration_attachment`). A
// record names its owner column beside its field list:
//
//   static constexpr std::string_view owner_column = "task_id";
//   static constexpr auto owner = &TaskAttachment::task_id;
//
// Every function takes the open connection; the caller holds the database
// lock. Order is position, then insertion (rowid); positions are never
// renumbered, so gaps may occur.
#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attachments/attachment_archive.hpp"
#include "attachments/attachment_texts.hpp"
#include "base/base_texts.hpp"
#include "base/db.hpp"
#include "base/http_fetch.hpp"
#include "base/ids.hpp"
#include "base/record_sql.hpp"
#include "base/text_trim.hpp"
#include "base/time.hpp"

namespace vq {

// Attachments of one owner, of every kind together.
inline constexpr std::int64_t kMaxAttachments = 50;
static_assert(kMaxAttachments == 50, "texts::kTooManyAttachments names the limit");
inline std::string attachment_limit_text() { return texts::kTooManyAttachments; }

template <class R>
concept AttachmentRecord = FieldRecord<R> && requires(R r) {
  RecordFields<R>::owner_column;
  r.*(RecordFields<R>::owner);
  r.position;
};

namespace attachment_rows {

template <AttachmentRecord R>
std::string owner_where(std::string_view tail = "") {
  return fmt::format("WHERE {} = ?1{}", RecordFields<R>::owner_column, tail);
}

template <AttachmentRecord R>
std::int64_t owner_scalar_or_zero(Database& db, std::string_view expression, std::string_view owner_id) {
  auto st =
      db.prepare_cached(fmt::format("SELECT {} FROM {} {}", expression, RecordFields<R>::table, owner_where<R>()));
  if (!st) return 0;
  st->bind(1, owner_id);
  auto row = st->step();
  if (!row || !row.value() || !st->is_integer(0)) return 0;
  return st->integer(0);
}

}  // namespace attachment_rows

// In position order; a row that cannot be read is left out, a query that
// fails is an error.
template <AttachmentRecord R>
Result<std::vector<R>> list_owner_attachments(Database& db, std::string_view owner_id) {
  static const std::string sql = select_sql<R>(attachment_rows::owner_where<R>(" ORDER BY position ASC, rowid ASC"));
  std::vector<R> out;
  auto st = db.prepare_cached(sql);
  if (!st) return st.take_error();
  st->bind(1, owner_id);
  for (;;) {
    auto row = st->step();
    if (!row) return row.take_error();
    if (!row.value()) break;
    if (auto a = read_row<R>(*st)) out.push_back(std::move(a).value());
  }
  return out;
}

template <AttachmentRecord R>
std::optional<R> find_attachment(Database& db, std::string_view id) {
  static const std::string sql = select_sql<R>("WHERE id = ?1");
  auto st = db.prepare_cached(sql);
  if (!st) return std::nullopt;
  st->bind(1, id);
  auto row = st->step();
  if (!row || !row.value()) return std::nullopt;
  auto a = read_row<R>(*st);
  if (!a) return std::nullopt;
  return std::move(a).value();
}

// 0 on any failure.
template <AttachmentRecord R>
std::int64_t count_owner_attachments(Database& db, std::string_view owner_id) {
  return attachment_rows::owner_scalar_or_zero<R>(db, "COUNT(*)", owner_id);
}
// One past the highest position, 0 for none and on any failure.
template <AttachmentRecord R>
std::int64_t next_owner_attachment_position(Database& db, std::string_view owner_id) {
  return attachment_rows::owner_scalar_or_zero<R>(db, "COALESCE(MAX(position), -1) + 1", owner_id);
}

template <AttachmentRecord R>
Status insert_attachment_row(Database& db, const R& a) {
  return write_row(db, a, record_sql::Use::Insert);
}

template <AttachmentRecord R>
Status delete_attachment_row(Database& db, std::string_view id) {
  static const std::string sql = fmt::format("DELETE FROM {} WHERE id = ?1", RecordFields<R>::table);
  auto st = db.prepare_cached(sql);
  if (!st) return st.take_error();
  st->bind(1, id);
  return st->run();
}

// Every row of the owner; failures are ignored (the owner is going).
template <AttachmentRecord R>
void delete_owner_attachment_rows(Database& db, std::string_view owner_id) {
  static const std::string sql =
      fmt::format("DELETE FROM {} {}", RecordFields<R>::table, attachment_rows::owner_where<R>());
  if (auto st = db.prepare_cached(sql)) {
    st->bind(1, owner_id);
    (void)st->run();
  }
}

// Trims the name; "附件名不能为空" before any lookup, "附件不存在".
template <AttachmentRecord R>
Status rename_attachment(Database& db, std::string_view id, std::string_view name) {
  static const std::string sql = fmt::format("UPDATE {} SET name = ?1 WHERE id = ?2", RecordFields<R>::table);
  auto trimmed = trim_title(name);
  if (trimmed.empty()) return err(texts::kAttachmentNameEmpty);
  auto st = db.prepare_cached(sql);
  if (!st) return st.take_error();
  st->bind(1, trimmed).bind(2, id);
  VQ_TRY(st->run());
  if (db.changes() == 0) return err(texts::kAttachmentNotFound);
  return {};
}

// A row with the owner, kind and the next free position, made now.
template <AttachmentRecord R>
R new_attachment(Database& db, std::string_view owner_id, std::string kind, std::string name) {
  R a;
  a.id = new_uuid();
  a.*(RecordFields<R>::owner) = std::string(owner_id);
  a.kind = std::move(kind);
  a.name = std::move(name);
  a.position = next_owner_attachment_position<R>(db, owner_id);
  a.created_at = now_timestamp();
  return a;
}

// A link at the end of the owner's list: the trimmed http(s) address, named
// by the title as given unless nothing in it draws. The owner is not looked up here.
template <AttachmentRecord R>
Result<R> insert_link_attachment(Database& db, std::string_view owner_id, std::string_view url,
                                 const std::optional<std::string>& title) {
  auto trimmed_url = trim_view(url);
  if (!is_http_url(trimmed_url)) return err(texts::kOnlyHttpLinks);
  if (count_owner_attachments<R>(db, owner_id) >= kMaxAttachments) return err(attachment_limit_text());
  R a =
      new_attachment<R>(db, owner_id, "link", title && !trim_title(*title).empty() ? *title : std::string(trimmed_url));
  a.url = std::string(trimmed_url);
  VQ_TRY(insert_attachment_row(db, a));
  return a;
}

// Rows for files already archived, at consecutive positions after the
// owner's last and with one creation time; the owner's total stays within
// the limit. A failed insert deletes the rows this call made (the caller
// removes the copies).
template <AttachmentRecord R>
Result<std::vector<R>> insert_prepared_attachments(Database& db, std::string_view owner_id,
                                                   const std::vector<PreparedAttachment>& prepared) {
  auto count = count_owner_attachments<R>(db, owner_id);
  if (count + static_cast<std::int64_t>(prepared.size()) > kMaxAttachments) return err(attachment_limit_text());
  auto position = next_owner_attachment_position<R>(db, owner_id);
  auto created_at = now_timestamp();
  std::vector<R> rows;
  rows.reserve(prepared.size());
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    R a;
    a.id = new_uuid();
    a.*(RecordFields<R>::owner) = std::string(owner_id);
    a.kind = prepared[i].kind;
    a.name = prepared[i].name;
    a.source_path = prepared[i].source_path;
    a.local_path = prepared[i].local_path;
    a.url = prepared[i].url;
    a.position = position + static_cast<std::int64_t>(i);
    a.created_at = created_at;
    if (auto s = insert_attachment_row(db, a); !s) {
      for (const auto& done : rows) (void)delete_attachment_row<R>(db, done.id);
      return s.take_error();
    }
    rows.push_back(std::move(a));
  }
  return rows;
}

}  // namespace vq
