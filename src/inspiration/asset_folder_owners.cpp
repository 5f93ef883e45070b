/*
 * Looks up a deleted record's id first in the database, then in the board file, and removes the
 * asset folder only when neither shows another holder.
 */
#include "inspiration/asset_folder_owners.hpp"

#include <mutex>

#include "app/app.hpp"
#include "attachments/attachment_helpers.hpp"
#include "inspiration/board_store.hpp"
#include "inspiration/canvas_store.hpp"

namespace vq {
namespace {

bool idea_exists(Database& db, std::string_view id) {
  auto st = db.prepare_cached("SELECT 1 FROM inspiration WHERE id = ?1");
  if (!st) return true;  // unsure: keep the files
  st->bind(1, id);
  auto row = st->step();
  // A failed step also counts as existing, so a database error leaves the folder alone.
  return !row || row.value();
}

bool row_of_other_kind(Database& db, std::string_view id, AssetOwnerKind kind) {
  return (kind != AssetOwnerKind::Idea && idea_exists(db, id)) ||
         (kind != AssetOwnerKind::Canvas && canvas_exists(db, id));
}

}  // namespace

void remove_owned_asset_folder(App& app, const fs::path& inspiration_dir, std::string_view id, AssetOwnerKind kind) {
  if (app.state().with_db([&](Database& db) { return row_of_other_kind(db, id, kind); })) return;
  // The board store's files change under its lock only.
  std::lock_guard lock(board_store_lock());
  // A deleted board has left the store before this call, so only the other kinds look there.
  if (kind != AssetOwnerKind::Board) {
    auto store = load_inspiration_store(inspiration_dir);
    if (find_board(store, id)) return;
  }
  remove_owner_assets(inspiration_dir, id);
}

}  // namespace vq
