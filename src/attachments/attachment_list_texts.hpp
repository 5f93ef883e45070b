#pragma once
// Every attachment of a table written once as JSON text and grouped by owner,
// so a whole list of owners is written as its rows are read: holding a record
// of every owner and attachment first cost a large store most of its time in
// fresh memory.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "attachments/attachment_rows.hpp"
#include "base/json_text_writer.hpp"
#include "base/large_buffer.hpp"

namespace vq {

template <AttachmentRecord A>
class AttachmentListTexts {
 public:
  // Every row in list order (position, then insertion); unreadable rows are
  // left out. A failed step ends the reading: what was read stays, and the
  // error is returned.
  Status read(Database& db) {
    static const std::string sql = select_sql<A>("ORDER BY position ASC, rowid ASC");
    VQ_TRY(reserve(db));
    auto st = db.prepare_cached(sql);
    if (!st) return st.take_error();
    JsonTextWriter writer(text_);
    Status status;
    for (;;) {
      auto row = st->step();
      if (!row) {
        status = row.take_error();
        break;
      }
      if (!row.value()) break;
      auto a = read_row<A>(*st);
      if (!a) continue;
      const std::string& owner = (*a).*(RecordFields<A>::owner);
      const std::size_t owner_at = owners_.size(), at = text_.size();
      owners_.append(owner);
      writer.value(*a);
      pieces_.push_back(Piece{owner_at, owner.size(), at, text_.size() - at});
    }
    std::stable_sort(pieces_.begin(), pieces_.end(),
                     [&](const Piece& x, const Piece& y) { return owner(x) < owner(y); });
    return status;
  }

  std::size_t bytes() const { return text_.size(); }

  // `record`'s object with `owner`'s attachments as its last field, which
  // must be "attachments" and still empty in `record`.
  template <FieldRecord R>
  void write(JsonTextWriter& writer, std::string& out, const R& record, std::string_view owner_id) const {
    constexpr auto& fields = RecordFields<R>::fields;
    static_assert(std::get<std::tuple_size_v<std::decay_t<decltype(fields)>> - 1>(fields).name == "attachments");
    writer.value(record);  // ...,"attachments":[]}
    out.resize(out.size() - 2);
    auto first = std::lower_bound(pieces_.begin(), pieces_.end(), owner_id,
                                  [&](const Piece& p, std::string_view id) { return owner(p) < id; });
    for (auto it = first; it != pieces_.end() && owner(*it) == owner_id; ++it) {
      if (it != first) out += ',';
      out.append(std::string_view(text_).substr(it->at, it->size));
    }
    out.append("]}");
  }

 private:
  struct Piece {
    std::size_t owner_at, owner_size, at, size;
  };
  // Sized from the row count, so the text never moves as it grows; room
  // never touched costs no memory.
  Status reserve(Database& db) {
    auto rows = db.count_rows(RecordFields<A>::table);
    if (!rows) return rows.take_error();
    const std::size_t n = rows.value();
    reserve_large(text_, n * 1024);
    owners_.reserve(n * 40);
    pieces_.reserve(n);
    return {};
  }
  std::string_view owner(const Piece& p) const { return std::string_view(owners_).substr(p.owner_at, p.owner_size); }

  std::string owners_, text_;
  std::vector<Piece> pieces_;
};

}  // namespace vq
