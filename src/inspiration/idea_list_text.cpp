#include <string>

#include "attachments/attachment_list_texts.hpp"
#include "base/json_text_writer.hpp"
#include "base/large_buffer.hpp"
#include "base/record_sql.hpp"
#include "base/text_trim.hpp"
#include "inspiration/idea_store.hpp"
#include "platform/page_channel.hpp"

namespace vq {
namespace {

// Every idea newest first, each row written as it is read.
JsonText every_idea_text(Database& db) {
  static const std::string all_sql = select_sql<Idea>("ORDER BY created_at DESC, rowid DESC");
  JsonText out;
  auto st = db.prepare_cached(all_sql);
  if (!st) {
    out.compact = "[]";
    return out;
  }
  // As list_ideas gathers them: a failed step keeps the attachments read before it.
  AttachmentListTexts<Attachment> attachments;
  (void)attachments.read(db);
  std::string& text = out.compact;
  // Generous: room never touched costs no memory, and the reply is made in place.
  auto ideas = db.count_rows("inspiration");
  reserve_large(text, platform::kMessageFrameBytes + attachments.bytes() + (ideas ? ideas.value() : 0) * 1024);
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
    attachments.write(writer, text, *idea, idea->id);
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
