#pragma once
// The older board store's records (boards with a viewport and positioned
// blocks, all kept in inspirations.json) and their JSON forms. Readers and
// writers are pure: no lock, no value rule. Numbers are written in their
// shortest form with ".0" on whole values, as the file has always held them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/json.hpp"
#include "base/record_fields.hpp"
#include "base/ts_type.hpp"

namespace vq {

enum class BlockKind { Text, Image, Link, File };

struct Viewport {
  double x = 0.0;
  double y = 0.0;
  double zoom = 1.0;
};

struct Block {
  std::string id;
  BlockKind kind = BlockKind::Text;
  double x = 0.0;
  double y = 0.0;
  double w = 0.0;
  double h = 0.0;
  std::string text;
  std::optional<std::string> url;
  std::optional<std::string> path;

  // The object or array form; the argument reader of the block commands.
  static Result<Block> from_json(const Json& v);
};

// A partial change of a block: position, size and text only.
struct BlockPatch {
  std::optional<double> x, y, w, h;
  std::optional<std::string> text;

  bool empty() const { return !x && !y && !w && !h && !text; }
  static Result<BlockPatch> from_json(const Json& v);
};

struct Inspiration {
  std::string iid;
  std::string title;
  std::string created_at;
  std::string updated_at;
  Viewport viewport;
  std::vector<Block> blocks;
};

struct InspirationStore {
  std::int64_t version = 1;
  std::vector<Inspiration> inspirations;
};

Result<Inspiration> read_inspiration(const Json& v);
// The document of inspirations.json: {"version", "inspirations"} or
// [version, boards]; anything else (a bare list of boards too) fails.
Result<InspirationStore> parse_inspiration_store(std::string_view text);

// Compact forms: the replies of the board and block commands.
std::string block_text(const Block& block);
std::string inspiration_text(const Inspiration& board);
std::string inspiration_list_text(const std::vector<Inspiration>& boards);
// The document as written to inspirations.json: two-space indentation.
std::string inspiration_store_text(const InspirationStore& store);
// The boards as an indented list nested `depth` levels deep (backups).
std::string inspiration_list_pretty(const std::vector<Inspiration>& boards, int depth);

// Replies already written, typed for the pages' contract.
struct BlockReply : JsonText {
  static constexpr std::string_view record_name = "Block";
};
struct InspirationReply : JsonText {
  static constexpr std::string_view record_name = "Inspiration";
};
struct InspirationListReply : JsonText {
  static constexpr std::string_view record_name = "Inspiration[]";
};

template <>
struct TsType<BlockKind> {
  static std::string name() { return "'text' | 'image' | 'link' | 'file'"; }
};

// Field lists for the contract's record descriptions.
template <>
struct RecordFields<Viewport> {
  static constexpr std::string_view name = "Viewport";
  static constexpr auto fields =
      std::make_tuple(field("x", &Viewport::x, kRequired), field("y", &Viewport::y, kRequired),
                      field("zoom", &Viewport::zoom, kRequired));
};
template <>
struct RecordFields<Block> {
  static constexpr std::string_view name = "Block";
  static constexpr auto fields = std::make_tuple(
      field("id", &Block::id, kRequired), field("kind", &Block::kind, kRequired), field("x", &Block::x, kRequired),
      field("y", &Block::y, kRequired), field("w", &Block::w, kRequired), field("h", &Block::h, kRequired),
      field("text", &Block::text, kTrailing), field("url", &Block::url, kTrailing),
      field("path", &Block::path, kTrailing));
};
template <>
struct RecordFields<BlockPatch> {
  static constexpr std::string_view name = "BlockPatch";
  static constexpr auto fields =
      std::make_tuple(field("x", &BlockPatch::x, kTrailing), field("y", &BlockPatch::y, kTrailing),
                      field("w", &BlockPatch::w, kTrailing), field("h", &BlockPatch::h, kTrailing),
                      field("text", &BlockPatch::text, kTrailing));
};
template <>
struct RecordFields<Inspiration> {
  static constexpr std::string_view name = "Inspiration";
  static constexpr auto fields = std::make_tuple(
      field("iid", &Inspiration::iid, kRequired), field("title", &Inspiration::title, kRequired),
      field("created_at", &Inspiration::created_at, kRequired),
      field("updated_at", &Inspiration::updated_at, kRequired), field("viewport", &Inspiration::viewport, kTrailing),
      field("blocks", &Inspiration::blocks, kTrailing));
};

}  // namespace vq
