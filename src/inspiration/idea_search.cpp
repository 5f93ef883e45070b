/*
 * Reads the list of ideas, whole or filtered by a search text, and fills in their attachments with
 * separate statements. list_ideas collects the idea rows, maps each id to its idea and passes the
 * map to attach_all for the whole list or, for a search, to attach_batch in slices. Both end in
 * gather, which appends each attachment to its idea. The map holds views and pointers into the
 * vector of ideas, so that vector must not grow or be moved while the map is in use.
 */
#include <fmt/format.h>

#include <unordered_map>

#include "base/record_sql.hpp"
#include "base/text_trim.hpp"
#include "inspiration/idea_store.hpp"

namespace vq {
namespace {

// Ideas per attachment statement: keeps its bound parameters at 500 or fewer.
constexpr std::size_t kAttachmentBatch = 500;

// "%text%" with %, _ and \ taken literally (ESCAPE '\').
std::string like_pattern(std::string_view text) {
  // "50%" becomes "%50\%%": the inner sign is escaped, while the outer two stay wildcards.
  std::string out = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  out += '%';
  return out;
}

const std::string& search_sql() {
  static const std::string sql = select_sql<Idea>(
      "WHERE(title LIKE ?1 ESCAPE '\\' OR content LIKE ?1 ESCAPE '\\' OR EXISTS (SELECT 1 FROM "
      "inspiration_attachment a WHERE a.idea_id = inspiration.id AND (a.name LIKE ?1 ESCAPE '\\' OR a.url LIKE ?1 "
      "ESCAPE '\\'))) ORDER BY created_at DESC, rowid DESC");
  return sql;
}

std::string batch_sql(std::size_t n) {
  std::string marks;
  for (std::size_t i = 0; i < n; ++i) marks += i ? ",?" : "?";
  return select_sql<Attachment>(fmt::format("WHERE idea_id IN ({}) ORDER BY position ASC, rowid ASC", marks));
}

// Each row of the statement goes to its idea; unreadable rows are skipped.
void gather(Statement& st, const std::unordered_map<std::string_view, Idea*>& by_id) {
  for (;;) {
    auto row = st.step();
    // A failed step ends the pass just as the last row does; what was appended before it stays.
    if (!row || !row.value()) return;
    auto a = read_row<Attachment>(st);
    if (!a) continue;
    auto it = by_id.find(a->idea_id);
    // attach_all reads the whole table, so a row may belong to an idea that is not in the list.
    if (it != by_id.end()) it->second->attachments.push_back(std::move(a).value());
  }
}

void attach_batch(Database& db, std::vector<Idea>& ideas, std::size_t from, std::size_t to,
                  const std::unordered_map<std::string_view, Idea*>& by_id) {
  // Only the full batch has a fixed text worth caching; the last, smaller one would add a cached
  // statement for each size.
  auto st =
      to - from == kAttachmentBatch ? db.prepare_cached(batch_sql(kAttachmentBatch)) : db.prepare(batch_sql(to - from));
  if (!st) return;
  for (std::size_t i = from; i < to; ++i) st->bind(static_cast<int>(i - from + 1), ideas[i].id);
  gather(*st, by_id);
}

void attach_all(Database& db, const std::unordered_map<std::string_view, Idea*>& by_id) {
  static const std::string sql = select_sql<Attachment>("ORDER BY position ASC, rowid ASC");
  if (auto st = db.prepare_cached(sql)) gather(*st, by_id);
}

}  // namespace

std::vector<Idea> list_ideas(Database& db, const std::optional<std::string>& query) {
  static const std::string all_sql = select_sql<Idea>("ORDER BY created_at DESC, rowid DESC");
  std::string_view text = query ? trim_view(*query) : std::string_view();
  auto st = db.prepare_cached(text.empty() ? all_sql : search_sql());
  if (!st) return {};
  if (!text.empty()) st->bind(1, like_pattern(text));
  std::vector<Idea> ideas;
  for (;;) {
    auto row = st->step();
    // A failed step drops the ideas already collected, whereas a row that cannot be mapped costs
    // only itself.
    if (!row) return {};
    if (!row.value()) break;
    if (auto idea = map_idea_row(*st)) ideas.push_back(std::move(idea).value());
  }
  if (ideas.empty()) return ideas;

  std::unordered_map<std::string_view, Idea*> by_id;
  by_id.reserve(ideas.size());
  for (auto& idea : ideas) by_id.emplace(idea.id, &idea);
  if (text.empty()) {
    // Every idea is listed: one pass over every attachment row gives the same
    // lists as the batches, without 500 parameters per statement.
    attach_all(db, by_id);
    return ideas;
  }
  // 1200 ideas are read in batches of 500, 500 and 200.
  for (std::size_t from = 0; from < ideas.size(); from += kAttachmentBatch)
    attach_batch(db, ideas, from, std::min(ideas.size(), from + kAttachmentBatch), by_id);
  return ideas;
}

}  // namespace vq
