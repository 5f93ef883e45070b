/*
 * Brings ideas stored in older shapes up to date, in two passes. The first turns an idea's own
 * source_path into an attachment row and titles the idea after the file; the second titles what is
 * still untitled from its content. Both collect their rows before writing and select by what is
 * missing, so an idea that has gained its row or title is not picked again.
 */
#include "inspiration/idea_backfill.hpp"

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/app.hpp"
#include "attachments/attachment_helpers.hpp"
#include "base/ids.hpp"
#include "inspiration/idea_attachments.hpp"
#include "inspiration/idea_text.hpp"

namespace vq {
namespace {

struct LegacyRow {
  std::string id, source_path, created_at;
};

std::vector<LegacyRow> legacy_rows(Database& db) {
  std::vector<LegacyRow> rows;
  // One attachment row of whatever origin takes an idea out of this selection, which keeps a rerun
  // from adding a second.
  auto st = db.prepare(
      "SELECT id, source_path, created_at FROM inspiration WHERE source_path IS NOT NULL AND source_path != '' "
      "AND id NOT IN (SELECT idea_id FROM inspiration_attachment)");
  if (!st) return rows;
  for (;;) {
    auto row = st->step();
    if (!row || !row.value()) break;
    if (!st->is_text(0) || !st->is_text(1) || !st->is_text(2)) continue;
    rows.push_back({st->text(0), st->text(1), st->text(2)});
  }
  return rows;
}

// The part after the last "\" or "/".
std::string last_segment(const std::string& path) {
  // "C:\pics\a.png" is cut at index 7 and gives "a.png"; a path ending in a separator gives an
  // empty name.
  auto cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Best effort: a statement that cannot be prepared or run is dropped, and the caller's loop goes
// on.
void run(Database& db, const std::string& sql, const std::string& a, const std::string& b) {
  if (auto st = db.prepare(sql)) (void)st->bind(1, a).bind(2, b).run();
}

}  // namespace

void backfill_legacy(Database& db, const fs::path& inspiration_dir) {
  for (const auto& row : legacy_rows(db)) {
    std::string name = last_segment(row.source_path);
    bool image = is_image_path(fs::path(row.source_path));
    std::optional<std::string> local_path;
    std::error_code ec;
    // The error_code overload reports a bad path without throwing. A missing image or a failed
    // copy leaves local_path empty, and the row is still added with its source path.
    if (image && fs::is_regular_file(fs::path(row.source_path), ec)) {
      auto copy = copy_idea_asset(inspiration_dir, row.id, row.source_path, lowercase_extension(row.source_path));
      if (copy) local_path = std::move(copy).value();
    }
    auto st = db.prepare(
        "INSERT INTO inspiration_attachment (id, idea_id, kind, name, source_path, local_path, url, position, "
        "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, NULL, 0, ?7)");
    if (!st) continue;
    st->bind(1, new_uuid())
        .bind(2, row.id)
        .bind(3, image ? "image" : "file")
        .bind(4, name)
        .bind(5, row.source_path)
        .bind(6, local_path)
        .bind(7, row.created_at);
    // The content is cleared only once the row exists. After a failed insert the idea keeps its
    // text and is selected again at the next start.
    if (!st->run()) continue;
    run(db, "UPDATE inspiration SET content = '', title = ?1 WHERE id = ?2", title_from_file_name(name), row.id);
  }
}

void backfill_idea_titles(Database& db) {
  std::vector<std::pair<std::string, std::string>> rows;
  if (auto st = db.prepare("SELECT id, content FROM inspiration WHERE title = ''")) {
    for (;;) {
      auto row = st->step();
      if (!row || !row.value()) break;
      if (st->is_text(0) && st->is_text(1)) rows.emplace_back(st->text(0), st->text(1));
    }
  }
  // The SELECT has gone out of scope by now, so no open read runs over the table being updated.
  for (const auto& [id, content] : rows)
    run(db, "UPDATE inspiration SET title = ?1 WHERE id = ?2", title_from_content(content), id);
}

void backfill_ideas(App& app) {
  fs::path inspiration_dir = app.data_dir().current() / "inspiration";
  app.state().with_db([&](Database& db) {
    // Goes first, so that ideas titled after their file no longer match the second pass. The lock
    // stays held while images are copied.
    backfill_legacy(db, inspiration_dir);
    backfill_idea_titles(db);
  });
}

}  // namespace vq
