#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/json_text_writer.hpp"
#include "base/large_buffer.hpp"
#include "base/record_sql.hpp"
#include "base/text_trim.hpp"
#include "inspiration/idea_store.hpp"
#include "platform/page_channel.hpp"

namespace vq {
namespace {

// The list's text leaves the idea's object open at its attachments.
constexpr auto kIdeaFields = RecordFields<Idea>::fields;
static_assert(std::get<std::tuple_size_v<decltype(kIdeaFields)> - 1>(kIdeaFields).name == "attachments");

// One attachment's text in `AttachmentTexts::text`, and its idea's id in `ids`.
struct Piece {
  std::size_t id_at, id_size, at, size;
};

// Every attachment written once, in list order, grouped by idea.
struct AttachmentTexts {
  std::string ids, text;
  std::vector<Piece> pieces;

  std::string_view id(const Piece& p) const { return std::string_view(ids).substr(p.id_at, p.id_size); }
  std::string_view of(const Piece& p) const { return std::string_view(text).substr(p.at, p.size); }
};

// As list_ideas gathers them: unreadable rows are skipped, a failed step ends
// the list where it stands.
AttachmentTexts read_attachments(Database& db) {
  static const std::string sql = select_sql<Attachment>("ORDER BY position ASC, rowid ASC");
  AttachmentTexts out;
  auto st = db.prepare_cached(sql);
  if (!st) return out;
  JsonTextWriter writer(out.text);
  for (;;) {
    auto row = st->step();
    if (!row || !row.value()) break;
    auto a = read_row<Attachment>(*st);
    if (!a) continue;
    const std::size_t id_at = out.ids.size(), at = out.text.size();
    out.ids.append(a->idea_id);
    writer.value(*a);
    out.pieces.push_back(Piece{id_at, a->idea_id.size(), at, out.text.size() - at});
  }
  std::stable_sort(out.pieces.begin(), out.pieces.end(),
                   [&](const Piece& x, const Piece& y) { return out.id(x) < out.id(y); });
  return out;
}

std::size_t count_ideas(Database& db) {
  auto st = db.prepare_cached("SELECT COUNT(*) FROM inspiration");
  if (!st) return 0;
  auto row = st->step();
  return row && row.value() ? static_cast<std::size_t>(st->integer(0)) : 0;
}

// Every idea newest first, each row written as it is read: no list of
// records in between, which a large library paid for in fresh memory.
JsonText every_idea_text(Database& db) {
  static const std::string all_sql = select_sql<Idea>("ORDER BY created_at DESC, rowid DESC");
  JsonText out;
  auto st = db.prepare_cached(all_sql);
  if (!st) {
    out.compact = "[]";
    return out;
  }
  const AttachmentTexts attachments = read_attachments(db);
  std::string& text = out.compact;
  // Generous: room never touched costs no memory, and the reply is made in place.
  reserve_large(text, platform::kMessageFrameBytes + attachments.text.size() + count_ideas(db) * 1024);
  JsonTextWriter writer(text);
  writer.open('[');
  for (;;) {
    auto row = st->step();
    if (!row) {
      text = "[]";  // a failed read lists nothing, as list_ideas does
      return out;
    }
    if (!row.value()) break;
    auto idea = map_idea_row(*st);
    if (!idea) continue;
    writer.element();
    writer.value(*idea);  // its attachments are empty: "...,\"attachments\":[]}"
    text.resize(text.size() - 2);
    auto first = std::lower_bound(attachments.pieces.begin(), attachments.pieces.end(), idea->id,
                                  [&](const Piece& p, const std::string& id) { return attachments.id(p) < id; });
    for (auto it = first; it != attachments.pieces.end() && attachments.id(*it) == idea->id; ++it) {
      if (it != first) text += ',';
      text.append(attachments.of(*it));
    }
    text.append("]}");
  }
  writer.close(']');
  return out;
}

}  // namespace

JsonText list_ideas_text(Database& db, const std::optional<std::string>& query) {
  if (!query || trim_view(*query).empty()) return every_idea_text(db);
  JsonText out;
  auto ideas = list_ideas(db, query);
  out.compact.reserve(256 + ideas.size() * 512);
  JsonTextWriter(out.compact).value(ideas);
  return out;
}

}  // namespace vq
