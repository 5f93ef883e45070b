/*
 * Registers the commands that list and edit boards and their blocks, most of them as one load,
 * change and save of the whole store. open_store takes the board-store lock before the load and
 * hands both back together, so two commands cannot overwrite each other's changes. A failed step
 * returns early and drops the changed copy in memory. Commands that change the list of boards give
 * the lock back before they emit the change event. The asset import goes to import_board_asset,
 * which does its own locking.
 */
#include "inspiration/board_commands.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "app/app.hpp"
#include "attachments/attachment_helpers.hpp"
#include "base/files.hpp"
#include "base/ids.hpp"
#include "base/text_trim.hpp"
#include "base/time.hpp"
#include "inspiration/asset_folder_owners.hpp"
#include "inspiration/board_import.hpp"
#include "inspiration/board_store.hpp"
#include "inspiration/idea_store.hpp"
#include "inspiration/idea_text.hpp"
#include "inspiration/idea_texts.hpp"

namespace vq {
namespace {

constexpr std::string_view kNoBoard = texts::kIdeaNotFound;
constexpr std::string_view kNoBlock = texts::kBlockNotFound;

// The document loaded under the lock, held until the command is done.
struct OpenStore {
  fs::path dir;
  // Movable, so the held lock travels with the result; commands that go on to emit an event unlock
  // it early.
  std::unique_lock<std::mutex> lock;
  InspirationStore store;
};

// The folder is resolved first, so a failure there returns without locking. The lock is then moved
// out with the document, which makes the caller's load, change and save one critical section.
Result<OpenStore> open_store(App& app) {
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return dir.take_error();
  std::unique_lock lock(board_store_lock());
  auto store = load_inspiration_store(dir.value());
  return OpenStore{dir.value(), std::move(lock), std::move(store)};
}

// The first match, or null. The pointer leads into board.blocks and is no longer valid once a
// block is added or erased.
Block* find_block(Inspiration& board, std::string_view id) {
  for (auto& b : board.blocks)
    if (b.id == id) return &b;
  return nullptr;
}

// Paths inside the source board's folder move to the same place in the copy's.
std::optional<std::string> repointed(const std::optional<std::string>& path, const fs::path& from, const fs::path& to) {
  // No path, or one outside `from`, comes back unchanged, so the copied block then names the same
  // file as the source. With `from` ending in assets/A and `to` in assets/B, assets/A/p.png
  // becomes assets/B/p.png.
  if (!path) return path;
  fs::path p(*path);
  if (!starts_with_components(p, from)) return path;
  return path_text(to / p.lexically_relative(from));
}

// Files are copied before the record is added and saved, so a failed copy returns with the stored
// boards untouched, and the saved board finds its files in place.
Result<InspirationReply> duplicate_board(App& app, const std::string& iid) {
  auto open = open_store(app);
  if (!open) return open.take_error();
  auto* source = find_board(open->store, iid);
  if (!source) return err(std::string(kNoBoard));
  Inspiration copy = *source;
  copy.iid = new_uuid();
  copy.title = fmt::format("{} 副本", source->title);
  copy.created_at = now_timestamp();
  copy.updated_at = copy.created_at;
  fs::path from = open->dir / "assets" / iid;
  fs::path to = open->dir / "assets" / copy.iid;
  for (auto& b : copy.blocks) {
    // The copied blocks get ids of their own, so the two boards share none.
    b.id = new_uuid();
    b.path = repointed(b.path, from, to);
  }
  std::error_code ec;
  // An iid with separators could lead `from` outside assets, so only a plain single component is
  // copied. A board without a folder is duplicated without files; through ec a failed check counts
  // as no folder instead of throwing.
  if (is_plain_component(iid) && fs::is_directory(from, ec)) VQ_TRY(copy_folder_tree(from, to));
  // This may reallocate the list and leave `source` dangling, so the reply is built from the local
  // copy.
  open->store.inspirations.push_back(copy);
  VQ_TRY(save_inspiration_store(open->dir, open->store));
  open->lock.unlock();
  emit_store_changed(app, "idea");
  return InspirationReply{{inspiration_text(copy)}};
}

Status delete_board(App& app, const std::string& iid) {
  auto open = open_store(app);
  if (!open) return open.take_error();
  auto& boards = open->store.inspirations;
  auto it = std::find_if(boards.begin(), boards.end(), [&](const Inspiration& b) { return b.iid == iid; });
  if (it == boards.end()) return err(std::string(kNoBoard));
  // Moved out before the erase, because the block paths and the iid are still needed after the
  // save.
  Inspiration removed = std::move(*it);
  boards.erase(it);
  VQ_TRY(save_inspiration_store(open->dir, open->store));
  // Only after the save: a failed save removes nothing.
  for (const auto& b : removed.blocks) {
    // Paths that is_board_asset_file turns down stay on disk. Removal errors are dropped through
    // ec, since the board has already left the store and the delete counts as done.
    if (!b.path || !is_board_asset_file(open->dir, fs::path(*b.path))) continue;
    std::error_code ec;
    fs::remove(fs::path(*b.path), ec);
  }
  // remove_owned_asset_folder locks the same mutex, which is not recursive: still holding it here
  // would deadlock.
  open->lock.unlock();
  remove_owned_asset_folder(app, open->dir, removed.iid, AssetOwnerKind::Board);
  emit_store_changed(app, "idea");
  return {};
}

void register_board_list_commands(CommandTable& table) {
  table.add("inspiration_list", CommandKind::Sync, [](CommandContext& ctx) -> Result<InspirationListReply> {
    auto open = open_store(ctx.app);
    // When the inspiration folder cannot be resolved the list is answered as empty, where the
    // other commands here return the error.
    if (!open) return InspirationListReply{{"[]"}};
    return InspirationListReply{{inspiration_list_text(open->store.inspirations)}};
  });

  table.add("inspiration_create", CommandKind::Sync, arg_of<arg::Text>("title"),
            [](CommandContext& ctx, std::string title) -> Result<InspirationReply> {
              auto open = open_store(ctx.app);
              if (!open) return open.take_error();
              Inspiration board;
              board.iid = new_uuid();
              board.title = normalize_idea_title(title);
              board.created_at = now_timestamp();
              board.updated_at = board.created_at;
              // The list gets a copy, so the reply can be built from the local board after the
              // unlock.
              open->store.inspirations.push_back(board);
              VQ_TRY(save_inspiration_store(open->dir, open->store));
              open->lock.unlock();
              emit_store_changed(ctx.app, "idea");
              return InspirationReply{{inspiration_text(board)}};
            });

  table.add("inspiration_rename", CommandKind::Sync, arg_of<arg::Text>("iid"), arg_of<arg::Text>("title"),
            [](CommandContext& ctx, std::string iid, std::string title) -> Result<InspirationReply> {
              auto open = open_store(ctx.app);
              if (!open) return open.take_error();
              auto* board = find_board(open->store, iid);
              if (!board) return err(std::string(kNoBoard));
              board->title = normalize_idea_title(title);
              board->updated_at = now_timestamp();
              VQ_TRY(save_inspiration_store(open->dir, open->store));
              std::string reply = inspiration_text(*board);
              open->lock.unlock();
              emit_store_changed(ctx.app, "idea");
              return InspirationReply{{std::move(reply)}};
            });

  table.add("inspiration_duplicate", CommandKind::Sync, arg_of<arg::Text>("iid"),
            [](CommandContext& ctx, std::string iid) { return duplicate_board(ctx.app, iid); });

  table.add("inspiration_delete", CommandKind::Sync, arg_of<arg::Text>("iid"),
            [](CommandContext& ctx, std::string iid) { return delete_board(ctx.app, iid); });
}

// Adding, changing or deleting a block also stamps the board's updated_at. Unlike the board list
// commands, these three emit no store-changed event.
void register_block_commands(CommandTable& table) {
  table.add("inspiration_block_add", CommandKind::Sync, arg_of<arg::Text>("iid"), arg_of<arg::Record<Block>>("block"),
            [](CommandContext& ctx, std::string iid, Block block) -> Result<BlockReply> {
              auto open = open_store(ctx.app);
              if (!open) return open.take_error();
              auto* board = find_board(open->store, iid);
              if (!board) return err(std::string(kNoBoard));
              // The clamped numbers are both stored and answered, so the reply can differ from
              // what was sent. The id is stored as it came with the block.
              block.x = clamp_position(block.x);
              block.y = clamp_position(block.y);
              block.w = clamp_size(block.w);
              block.h = clamp_size(block.h);
              board->blocks.push_back(block);
              board->updated_at = now_timestamp();
              VQ_TRY(save_inspiration_store(open->dir, open->store));
              return BlockReply{{block_text(block)}};
            });

  table.add("inspiration_block_update", CommandKind::Sync, arg_of<arg::Text>("iid"), arg_of<arg::Text>("bid"),
            arg_of<arg::Record<BlockPatch>>("patch"),
            [](CommandContext& ctx, std::string iid, std::string bid, BlockPatch patch) -> Result<BlockReply> {
              auto open = open_store(ctx.app);
              if (!open) return open.take_error();
              auto* board = find_board(open->store, iid);
              if (!board) return err(std::string(kNoBoard));
              auto* block = find_block(*board, bid);
              if (!block) return err(std::string(kNoBlock));
              // Returning here also leaves updated_at as it was.
              if (patch.empty()) return BlockReply{{block_text(*block)}};  // nothing to store
              // Only the members present are applied. A null was read as absent, so {"x": 5, "y":
              // null} moves x and keeps y.
              if (patch.x) block->x = clamp_position(*patch.x);
              if (patch.y) block->y = clamp_position(*patch.y);
              if (patch.w) block->w = clamp_size(*patch.w);
              if (patch.h) block->h = clamp_size(*patch.h);
              if (patch.text) block->text = *patch.text;
              board->updated_at = now_timestamp();
              VQ_TRY(save_inspiration_store(open->dir, open->store));
              return BlockReply{{block_text(*block)}};
            });

  table.add("inspiration_block_delete", CommandKind::Sync, arg_of<arg::Text>("iid"), arg_of<arg::Text>("bid"),
            [](CommandContext& ctx, std::string iid, std::string bid) -> Status {
              auto open = open_store(ctx.app);
              if (!open) return open.take_error();
              auto* board = find_board(open->store, iid);
              if (!board) return err(std::string(kNoBoard));
              auto it =
                  std::find_if(board->blocks.begin(), board->blocks.end(), [&](const Block& b) { return b.id == bid; });
              if (it == board->blocks.end()) return err(std::string(kNoBlock));
              // Kept past the erase, since its kind, id and path decide the file cleanup after the
              // save.
              Block removed = std::move(*it);
              board->blocks.erase(it);
              board->updated_at = now_timestamp();
              VQ_TRY(save_inspiration_store(open->dir, open->store));
              // Runs with the lock still held and the block already erased, so the boards passed
              // along show only the remaining uses of the file.
              if (removed.kind == BlockKind::Image && removed.path)
                remove_block_asset(open->dir, open->store.inspirations, iid, removed.id, *removed.path);
              return {};
            });

  table.add("inspiration_save_viewport", CommandKind::Sync, arg_of<arg::Text>("iid"), arg_of<arg::Number>("x"),
            arg_of<arg::Number>("y"), arg_of<arg::Number>("zoom"),
            [](CommandContext& ctx, std::string iid, double x, double y, double zoom) {
              return save_board_viewport(ctx.app, iid, x, y, zoom);
            });

  // The import reads and copies a file, so it runs as a blocking job. The job captures locals by
  // reference and relies on run_and_wait not returning before it has ended.
  table.add("inspiration_import_asset", CommandKind::Async, arg_of<arg::Text>("iid"), arg_of<arg::Text>("srcPath"),
            [](CommandContext& ctx, std::string iid, std::string src) {
              auto& app = ctx.app;
              return app.blocking().run_and_wait<std::string>([&] { return import_board_asset(app, iid, src); },
                                                              texts::kImportJobFailed);
            });
}

}  // namespace

void register_board_commands(CommandTable& table) {
  register_board_list_commands(table);
  register_block_commands(table);
}

}  // namespace vq
