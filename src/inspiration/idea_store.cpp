/*
 * Inserts, reads, updates and deletes single ideas and announces the changes. insert_idea and
 * get_idea work on the connection they are given, while update_idea and delete_idea run their
 * statements inside with_db and emit the store event after it has returned, on success only.
 * update_idea ends by calling get_idea on the same connection, so its caller receives the
 * normalized values as stored, together with the attachments.
 */
#include "inspiration/idea_store.hpp"

#include "app/event_names.hpp"
#include "attachments/attachment_rows.hpp"
#include "base/record_sql.hpp"
#include "base/time.hpp"
#include "inspiration/asset_folder_owners.hpp"
#include "inspiration/idea_attachments.hpp"
#include "inspiration/idea_text.hpp"
#include "inspiration/idea_texts.hpp"

namespace vq {

Result<Idea> map_idea_row(const Statement& row) { return read_row<Idea>(row); }

Result<Idea> insert_idea(Database& db, const std::string& id, std::string_view title, std::string_view content) {
  Idea idea;
  idea.id = id;
  idea.title = normalize_idea_title(title);
  idea.content = normalize_idea_content(content);
  idea.created_at = now_timestamp();
  // Copied rather than taken from the clock again, so a new idea has two equal times.
  idea.updated_at = idea.created_at;
  VQ_TRY(write_row(db, idea, record_sql::Use::Insert));
  return idea;
}

Result<Idea> get_idea(Database& db, std::string_view id) {
  static const std::string sql = select_sql<Idea>("WHERE id = ?1");
  auto st = db.prepare_cached(sql);
  if (!st) return err(texts::kIdeaNotFound);
  st->bind(1, id);
  auto row = st->step();
  if (!row || !row.value()) return err(texts::kIdeaNotFound);
  auto idea = map_idea_row(*st);
  if (!idea) return err(texts::kIdeaNotFound);
  idea->attachments = list_idea_attachments(db, id);
  return idea;
}

Result<Idea> update_idea(App& app, std::string_view id, std::string_view title, std::string_view content,
                         const std::optional<std::vector<std::string>>& tags) {
  auto result = app.state().with_db([&](Database& db) -> Result<Idea> {
    auto st =
        db.prepare_cached("UPDATE inspiration SET title = ?1, content = ?2, tags = ?3, updated_at = ?4 WHERE id = ?5");
    if (!st) return st.take_error();
    st->bind(1, normalize_idea_title(title))
        .bind(2, normalize_idea_content(content))
        .bind(3, tags_to_json(normalize_tags(tags.value_or(std::vector<std::string>{}))))
        .bind(4, now_timestamp())
        .bind(5, id);
    VQ_TRY(st->run());
    // An UPDATE that matches no row still succeeds; only the count of changed rows reveals an
    // unknown id.
    if (db.changes() == 0) return err(texts::kIdeaNotFound);
    return get_idea(db, id);
  });
  if (result) emit_store_changed(app, "idea");
  return result;
}

Status delete_idea(App& app, std::string_view id) {
  // Resolved before anything is deleted, so a failure here leaves the idea as it was.
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return dir.take_error();
  auto result = app.state().with_db([&](Database& db) -> Status {
    auto st = db.prepare_cached("DELETE FROM inspiration WHERE id = ?1");
    if (!st) return st.take_error();
    st->bind(1, id);
    VQ_TRY(st->run());
    if (db.changes() == 0) return err(texts::kIdeaNotFound);
    delete_owner_attachment_rows<Attachment>(db, id);
    return {};
  });
  if (!result) return result;
  // The folder goes last, once the database part has succeeded: a failed delete must not take the
  // files of an idea that still exists.
  remove_owned_asset_folder(app, dir.value(), id, AssetOwnerKind::Idea);
  emit_store_changed(app, "idea");
  return result;
}

void emit_store_changed(App& app, std::string_view kind) {
  app.emit(events::kInspirationStoreChanged, Json{{"kind", kind}});
}

}  // namespace vq
