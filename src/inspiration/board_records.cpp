/*
 * Turns board records into JSON text and back. Reading uses a table of members per record:
 * read_members walks it, and each reader writes into a field of a local record, which is returned
 * only if all of them succeed. Writing goes through Writer, which places commas and line breaks
 * while the write functions fix the member order. Replies for single blocks and boards are
 * compact, the whole store is indented.
 */
#include "inspiration/board_records.hpp"

#include <fmt/format.h>

#include <array>
#include <functional>
#include <span>
#include <utility>

#include "base/json_read.hpp"

namespace vq {
namespace {

// The order must match BlockKind's values: read_kind casts a position in this list to the enum,
// and write_block uses the enum as an index.
constexpr std::array<std::string_view, 4> kKindNames{"text", "image", "link", "file"};

// One member of a record: its key, whether it must be there, its reader.
struct Member {
  std::string_view key;
  bool required;
  std::function<Status(const Json&)> read;
};

// The object form (any order, unknown keys skipped) or the array form
// (values in member order, optional ones may be left off the end). Required
// members come first in every record here.
Status read_members(const Json& v, std::string_view record, std::span<const Member> members) {
  if (v.is_object()) {
    for (const auto& m : members) {
      // A key that is present goes to its reader even when its value is null; only a missing
      // optional key is skipped and keeps the field's default.
      auto it = v.find(m.key);
      if (it == v.end()) {
        if (m.required) return err(fmt::format("missing field `{}`", m.key));
        continue;
      }
      VQ_TRY(m.read(*it));
    }
    return {};
  }
  if (v.is_array()) {
    // Block has nine members, the first six required. An array of 6 leaves text, url and path at
    // their defaults, one of 5 fails at index 5 for the missing h, and one of 10 is refused here.
    if (v.size() > members.size())
      return err(fmt::format("invalid length {}, expected fewer elements in array", v.size()));
    for (size_t i = 0; i < members.size(); ++i) {
      if (i < v.size()) {
        VQ_TRY(members[i].read(v[i]));
      } else if (members[i].required) {
        return err(
            fmt::format("invalid length {}, expected struct {} with {} elements", v.size(), record, members.size()));
      }
    }
    return {};
  }
  return err(invalid_type(v, fmt::format("struct {}", record)));
}

// Wraps a converter so that its result lands in `out`, which stays as it was when the conversion
// fails. `out` is held by reference, so the returned function must not outlive it; here each table
// is a local beside the record it fills.
template <class T, class F>
std::function<Status(const Json&)> into(T& out, F conv) {
  return [&out, conv](const Json& v) -> Status {
    auto r = conv(v);
    if (!r) return r.take_error();
    out = std::move(r).value();
    return {};
  };
}

// null reads as none.
template <class T, class F>
std::function<Status(const Json&)> into_optional(std::optional<T>& out, F conv) {
  return [&out, conv](const Json& v) -> Status {
    if (v.is_null()) {
      out.reset();
      return {};
    }
    auto r = conv(v);
    if (!r) return r.take_error();
    out = std::move(r).value();
    return {};
  };
}

Result<BlockKind> read_kind(const Json& v) {
  std::string name;
  if (v.is_string()) {
    name = v.get<std::string>();
  } else if (v.is_object() && v.size() == 1 && v.begin().value().is_null()) {
    name = v.begin().key();  // {"image": null}: the unit form
  } else {
    return err(invalid_type(v, "enum BlockKind"));
  }
  // "image" is found at index 1 and becomes the enum value 1.
  for (size_t i = 0; i < kKindNames.size(); ++i)
    if (name == kKindNames[i]) return static_cast<BlockKind>(i);
  return err(fmt::format("unknown variant `{}`, expected one of `text`, `image`, `link`, `file`", name));
}

// Through the array form of read_members, [10, 20, 1.5] also reads as x 10, y 20 and zoom 1.5.
Result<Viewport> read_viewport(const Json& v) {
  Viewport vp;
  const Member members[] = {
      {"x", true, into(vp.x, as_number)}, {"y", true, into(vp.y, as_number)}, {"zoom", true, into(vp.zoom, as_number)}};
  VQ_TRY(read_members(v, "Viewport", members));
  return vp;
}

Result<std::vector<Block>> read_blocks(const Json& v) { return as_sequence(v, Block::from_json); }

// Writes compact or indented JSON; an empty list or object stays "[]"/"{}".
class Writer {
 public:
  // `depth` is the nesting level of the surrounding text, so that output meant for the inside of a
  // larger document is indented to fit.
  Writer(std::string& out, bool pretty, int depth = 0) : out_(out), pretty_(pretty), depth_(depth) {}

  void open(char c) {
    out_ += c;
    ++depth_;
    first_ = true;
  }
  // If nothing was written since open, first_ is still true and the bracket follows directly, as
  // in "[]". Clearing it afterwards is right for the enclosing level, which now holds at least
  // this value. That is why one flag is enough and no stack is needed.
  void close(char c) {
    --depth_;
    if (!first_) newline();
    out_ += c;
    first_ = false;
  }
  // Must come before each array value. Object members get it through key, so calling both would
  // write a second comma.
  void element() {
    if (!first_) out_ += ',';
    newline();
    first_ = false;
  }
  void key(std::string_view k) {
    element();
    text(k);
    out_ += pretty_ ? ": " : ":";
  }
  // Going through Json leaves quoting and escaping to the JSON library.
  void text(std::string_view s) { out_ += to_compact(Json(s)); }
  void number(double d) { out_ += shortest_float_text(d); }
  void optional_text(const std::optional<std::string>& s) {
    if (s)
      text(*s);
    else
      out_ += "null";
  }

 private:
  void newline() {
    if (!pretty_) return;
    out_ += '\n';
    // Two spaces a level: depth 2 gives four.
    out_.append(static_cast<size_t>(2 * depth_), ' ');
  }
  std::string& out_;
  bool pretty_;
  int depth_;
  bool first_ = true;
};

// Absent url and path are written as null rather than left out; Block::from_json reads null back
// as none.
void write_block(Writer& w, const Block& b) {
  w.open('{');
  w.key("id");
  w.text(b.id);
  w.key("kind");
  w.text(kKindNames[static_cast<size_t>(b.kind)]);
  for (auto [k, value] : {std::pair{"x", b.x}, std::pair{"y", b.y}, std::pair{"w", b.w}, std::pair{"h", b.h}}) {
    w.key(k);
    w.number(value);
  }
  w.key("text");
  w.text(b.text);
  w.key("url");
  w.optional_text(b.url);
  w.key("path");
  w.optional_text(b.path);
  w.close('}');
}

void write_board(Writer& w, const Inspiration& board) {
  w.open('{');
  // Pointers, because an initializer list would otherwise copy all four strings.
  for (auto [k, value] : {std::pair<std::string_view, const std::string*>{"iid", &board.iid},
                          {"title", &board.title},
                          {"created_at", &board.created_at},
                          {"updated_at", &board.updated_at}}) {
    w.key(k);
    w.text(*value);
  }
  w.key("viewport");
  w.open('{');
  for (auto [k, value] :
       {std::pair{"x", board.viewport.x}, std::pair{"y", board.viewport.y}, std::pair{"zoom", board.viewport.zoom}}) {
    w.key(k);
    w.number(value);
  }
  w.close('}');
  w.key("blocks");
  w.open('[');
  for (const auto& b : board.blocks) {
    w.element();
    write_block(w, b);
  }
  w.close(']');
  w.close('}');
}

void write_board_list(Writer& w, const std::vector<Inspiration>& boards) {
  w.open('[');
  for (const auto& board : boards) {
    w.element();
    write_board(w, board);
  }
  w.close(']');
}

}  // namespace

// Only text, url and path may be missing; they then keep the values of a new Block.
Result<Block> Block::from_json(const Json& v) {
  Block b;
  const Member members[] = {{"id", true, into(b.id, as_text)},
                            {"kind", true, into(b.kind, read_kind)},
                            {"x", true, into(b.x, as_number)},
                            {"y", true, into(b.y, as_number)},
                            {"w", true, into(b.w, as_number)},
                            {"h", true, into(b.h, as_number)},
                            {"text", false, into(b.text, as_text)},
                            {"url", false, into_optional(b.url, as_text)},
                            {"path", false, into_optional(b.path, as_text)}};
  VQ_TRY(read_members(v, "Block", members));
  return b;
}

// Nothing is required, so {} and [] both read as a patch with no member set. In the object form
// other keys, such as url, are skipped without an error.
Result<BlockPatch> BlockPatch::from_json(const Json& v) {
  BlockPatch p;
  const Member members[] = {{"x", false, into_optional(p.x, as_number)},
                            {"y", false, into_optional(p.y, as_number)},
                            {"w", false, into_optional(p.w, as_number)},
                            {"h", false, into_optional(p.h, as_number)},
                            {"text", false, into_optional(p.text, as_text)}};
  VQ_TRY(read_members(v, "BlockPatch", members));
  return p;
}

// viewport and blocks may be left out, but a viewport of null is an error: it is read with `into`,
// and read_members takes only an object or an array.
Result<Inspiration> read_inspiration(const Json& v) {
  Inspiration board;
  const Member members[] = {{"iid", true, into(board.iid, as_text)},
                            {"title", true, into(board.title, as_text)},
                            {"created_at", true, into(board.created_at, as_text)},
                            {"updated_at", true, into(board.updated_at, as_text)},
                            {"viewport", false, into(board.viewport, read_viewport)},
                            {"blocks", false, into(board.blocks, read_blocks)}};
  VQ_TRY(read_members(v, "Inspiration", members));
  return board;
}

// Parser errors and record errors both go back to the caller, so a partly filled store is never
// returned.
Result<InspirationStore> parse_inspiration_store(std::string_view text) {
  auto parsed = parse_json(text);
  if (!parsed) return parsed.take_error();
  const Json& v = parsed.value();
  InspirationStore store;
  // Both members required: the array form must hold exactly the two.
  const Member members[] = {{"version", true, into(store.version, as_integer)},
                            {"inspirations", true, into(store.inspirations, [](const Json& list) {
                               return as_sequence(list, read_inspiration);
                             })}};
  VQ_TRY(read_members(v, "InspirationStore", members));
  return store;
}

std::string block_text(const Block& block) {
  std::string out;
  Writer w(out, false);
  write_block(w, block);
  return out;
}

std::string inspiration_text(const Inspiration& board) {
  std::string out;
  Writer w(out, false);
  write_board(w, board);
  return out;
}

std::string inspiration_list_text(const std::vector<Inspiration>& boards) {
  std::string out;
  Writer w(out, false);
  write_board_list(w, boards);
  return out;
}

// The opening bracket is not indented, as it follows text already on the line. With depth 1 the
// boards start at four spaces and the closing bracket of a non-empty list at two.
std::string inspiration_list_pretty(const std::vector<Inspiration>& boards, int depth) {
  std::string out;
  Writer w(out, true, depth);
  write_board_list(w, boards);
  return out;
}

std::string inspiration_store_text(const InspirationStore& store) {
  std::string out;
  Writer w(out, true);
  w.open('{');
  w.key("version");
  // Goes straight into the string that w also appends to, right after the key; Writer's number
  // takes doubles, while version is read as an integer.
  out += std::to_string(store.version);
  w.key("inspirations");
  write_board_list(w, store.inspirations);
  w.close('}');
  return out;
}

}  // namespace vq
