/*
 * Keeps folders in a tree of at most two levels in which a sub-folder has the same category as its
 * parent. Creating and relocating check both rules before they write. Deleting and relocating use
 * a transaction, so that folders and their tasks change together. Archived files are removed only
 * after the commit, because a rollback could not bring them back.
 */
#include "tasks/folder_store.hpp"

#include "attachments/attachment_helpers.hpp"
#include "base/record_sql.hpp"
#include "base/text_trim.hpp"
#include "base/time.hpp"
#include "tasks/task_texts.hpp"

namespace vq {
namespace {

// Counted in bytes, not characters: a name made of three-byte UTF-8 characters can hold 16 of
// them.
constexpr size_t kMaxFolderNameBytes = 50;

Result<std::string> checked_folder_name(std::string_view name) {
  // Trimming comes first, so surrounding blanks neither count towards the limit nor make an empty
  // name pass.
  auto trimmed = trim_title(name);
  if (trimmed.empty()) return err(texts::kFolderNameEmpty);
  if (trimmed.size() > kMaxFolderNameBytes) return err(texts::kFolderNameTooLong);
  return std::string(trimmed);
}

// Looks one level down, which is the whole tree below a folder as long as the two-level rule
// holds.
Result<std::vector<std::int64_t>> sub_folder_ids(Database& db, std::int64_t id) {
  auto st = db.prepare_cached("SELECT id FROM folders WHERE parent_id = ?1");
  if (!st) return st.take_error();
  st->bind(1, id);
  std::vector<std::int64_t> out;
  for (;;) {
    auto row = st->step();
    if (!row) return row.take_error();
    if (!row.value()) break;
    if (st->is_integer(0)) out.push_back(st->integer(0));
  }
  return out;
}

Status run_with_id(Database& db, const char* sql, std::string_view text_id) {
  auto st = db.prepare_cached(sql);
  if (!st) return st.take_error();
  st->bind(1, text_id);
  return st->run();
}

Status run_with_id(Database& db, const char* sql, std::int64_t id) {
  auto st = db.prepare_cached(sql);
  if (!st) return st.take_error();
  st->bind(1, id);
  return st->run();
}

// The tasks of the tree, with their attachment and exception rows, and the
// ids whose archive folders are to go once the transaction has committed.
Result<std::int64_t> delete_tree_tasks(Database& db, std::int64_t id, const std::vector<std::int64_t>& subs,
                                       std::vector<std::string>& task_ids) {
  // The ids are collected while the task rows still exist; after the final DELETE this query would
  // find nothing. The attachment and exception rows are keyed by these ids, so they are deleted
  // one task at a time.
  VQ_TRY(folder_task_ids(db, id, task_ids));
  for (auto sub : subs) VQ_TRY(folder_task_ids(db, sub, task_ids));
  for (const auto& task_id : task_ids) {
    VQ_TRY(run_with_id(db, "DELETE FROM task_attachment WHERE task_id = ?1", task_id));
    VQ_TRY(run_with_id(db, "DELETE FROM task_exceptions WHERE task_id = ?1", task_id));
  }
  // Only task rows make up the returned count, not the attachment and exception rows deleted
  // above.
  return apply_to_folder_tasks(db, id, subs, "DELETE FROM tasks WHERE");
}

// Tasks of the sub-folders move as well, and to the parent of the folder being deleted, not to
// that folder. With 3 tasks in the folder and 2 in a sub-folder the result is 5.
Result<std::int64_t> move_tree_tasks_to_parent(Database& db, std::int64_t id, const std::vector<std::int64_t>& subs) {
  auto folder = load_folder(db, id);
  if (!folder) return err(texts::kFolderNotFound);
  std::int64_t count = 0;
  std::vector<std::int64_t> tree{id};
  tree.insert(tree.end(), subs.begin(), subs.end());
  for (auto folder_id : tree) {
    auto st = db.prepare_cached("UPDATE tasks SET folder_id = ?1 WHERE folder_id = ?2");
    if (!st) return st.take_error();
    // A first-level folder has no parent_id, so its tasks end up outside any folder.
    st->bind(1, folder->parent_id).bind(2, folder_id);
    VQ_TRY(st->run());
    // Has to be read right after each run, because the next UPDATE replaces the number.
    count += db.changes();
  }
  return count;
}

}  // namespace

Result<Folder> map_folder_row(const Statement& row) { return read_row<Folder>(row); }

// A missing folder, a failed query and an unreadable row all give nothing, and the callers report
// each of them as a folder that was not found.
std::optional<Folder> load_folder(Database& db, std::int64_t id) {
  auto st = db.prepare_cached(select_sql<Folder>("WHERE id = ?1"));
  if (!st) return std::nullopt;
  st->bind(1, id);
  auto row = st->step();
  if (!row || !row.value()) return std::nullopt;
  auto f = map_folder_row(*st);
  if (!f) return std::nullopt;
  return std::move(f).value();
}

Result<std::vector<Folder>> load_folders(Database& db) {
  std::vector<Folder> out;
  auto st = db.prepare_cached(select_sql<Folder>("ORDER BY sort_order ASC, id ASC"));
  if (!st) return st.take_error();
  for (;;) {
    auto row = st->step();
    if (!row) return row.take_error();
    if (!row.value()) break;
    if (auto f = map_folder_row(*st)) out.push_back(std::move(f).value());
  }
  return out;
}

Status folder_task_ids(Database& db, std::int64_t folder_id, std::vector<std::string>& ids) {
  auto st = db.prepare_cached("SELECT id FROM tasks WHERE folder_id = ?1");
  if (!st) return st.take_error();
  st->bind(1, folder_id);
  // Collected apart first, so a step that fails halfway leaves the caller's list as it was.
  std::vector<std::string> found;
  for (;;) {
    auto row = st->step();
    if (!row) return row.take_error();
    if (!row.value()) break;
    if (st->is_text(0)) found.push_back(st->text(0));
  }
  ids.insert(ids.end(), found.begin(), found.end());
  return {};
}

Result<std::int64_t> apply_to_folder_tasks(Database& db, std::int64_t folder_id,
                                           const std::vector<std::int64_t>& sub_folders, std::string_view prefix) {
  // The prefix becomes part of the SQL text, so it must be a fixed statement that ends in WHERE;
  // the folder id is bound as a value.
  const std::string sql = std::string(prefix) + " folder_id = ?1";
  std::int64_t count = 0;
  std::vector<std::int64_t> tree{folder_id};
  tree.insert(tree.end(), sub_folders.begin(), sub_folders.end());
  for (auto id : tree) {
    auto st = db.prepare_cached(sql);
    if (!st) return st.take_error();
    st->bind(1, id);
    VQ_TRY(st->run());
    count += db.changes();
  }
  return count;
}

Result<Folder> create_folder_row(Database& db, const FolderInput& in) {
  auto name = checked_folder_name(in.name);
  if (!name) return name.take_error();
  if (!is_list_name(in.category)) return err(texts::kInvalidList);
  if (in.parent_id) {
    auto parent = load_folder(db, *in.parent_id);
    if (!parent) return err(texts::kTargetFolderNotFound);
    // A parent that has a parent itself is on the second level, so the new folder would land on a
    // third.
    if (parent->parent_id) return err(texts::kFolderDepthLimit);
    // relocate_folder relies on this match when it changes the category of a folder and its
    // sub-folders together.
    if (parent->category != in.category) return err(texts::kSubfolderListMismatch);
  }
  Folder row;
  row.name = name.value();
  row.category = in.category;
  row.parent_id = in.parent_id;
  row.created_at = now_timestamp();
  VQ_TRY(write_row(db, row, record_sql::Use::Insert));
  // Read back to return the row as stored, with its new id. No other insert may run on this
  // connection in between, or last_insert_rowid would name another row.
  auto folder = load_folder(db, db.last_insert_rowid());
  if (!folder) return err(texts::kFolderCreateFailed);
  return std::move(*folder);
}

Status rename_folder_row(Database& db, std::int64_t id, std::string_view name) {
  auto checked = checked_folder_name(name);
  if (!checked) return checked.take_error();
  auto st = db.prepare_cached("UPDATE folders SET name = ?2 WHERE id = ?1");
  if (!st) return st.take_error();
  st->bind(1, id).bind(2, checked.value());
  return st->run();
}

Result<std::int64_t> delete_folder_tree(Database& db, const std::filesystem::path& tasks_dir, std::int64_t id,
                                        std::string_view task_action) {
  std::vector<std::string> deleted_tasks;
  std::int64_t count = 0;
  {
    // Spans the sub-folder lookup, the change to the tasks and the folder deletes. A failure in
    // any of them returns before the commit.
    auto tx = Transaction::begin(db);
    if (!tx) return tx.take_error();
    auto subs = sub_folder_ids(db, id);
    if (!subs) return subs.take_error();
    Result<std::int64_t> affected = std::int64_t{0};
    // Any text other than "delete" and "parent" reaches the last branch, which keeps the tasks and
    // only clears their folder.
    if (task_action == "delete")
      affected = delete_tree_tasks(db, id, subs.value(), deleted_tasks);
    else if (task_action == "parent")
      affected = move_tree_tasks_to_parent(db, id, subs.value());
    else
      affected = apply_to_folder_tasks(db, id, subs.value(), "UPDATE tasks SET folder_id = NULL WHERE");
    if (!affected) return affected.take_error();
    count = affected.value();
    // Sub-folders first: they refer to the folder through parent_id.
    for (auto sub : subs.value()) VQ_TRY(run_with_id(db, "DELETE FROM folders WHERE id = ?1", sub));
    VQ_TRY(run_with_id(db, "DELETE FROM folders WHERE id = ?1", id));
    VQ_TRY(tx->commit());
  }
  // Filled by the "delete" action alone, so the loop does nothing for the others. Run before the
  // commit, it could strip the files from tasks that a failed commit keeps.
  for (const auto& task_id : deleted_tasks) remove_owner_assets(tasks_dir, task_id);
  return count;
}

Status relocate_folder(Database& db, std::int64_t id, std::optional<std::int64_t> new_parent,
                       const std::optional<std::string>& new_category) {
  auto folder = load_folder(db, id);
  if (!folder) return err(texts::kFolderNotFound);
  // Set only if the list really changes; left empty, it skips both category updates below.
  std::optional<std::string> list_change;
  // A new parent takes precedence and new_category is then ignored. With neither given, the folder
  // goes to the first level of its own list.
  if (new_parent) {
    if (*new_parent == id) return err(texts::kCannotMoveIntoItself);
    auto parent = load_folder(db, *new_parent);
    if (!parent) return err(texts::kTargetFolderNotFound);
    // Tested before the depth limit, since a child of this folder has a parent too and would
    // otherwise get the more general message.
    if (parent->parent_id == id) return err(texts::kCannotMoveUnderOwnChild);
    if (parent->parent_id) return err(texts::kFolderDepthLimit);
    // Its sub-folders would end up on a third level.
    auto subs = sub_folder_ids(db, id);
    if (!subs) return subs.take_error();
    if (!subs->empty()) return err(texts::kFolderWithSubfoldersCannotMove);
    // The folder has no sub-folders at this point. One on the first level takes over the list of
    // its new parent; one that is already a sub-folder may not change lists this way.
    if (parent->category != folder->category) {
      if (folder->parent_id) return err(texts::kSubfolderCannotChangeList);
      list_change = parent->category;
    }
  } else if (new_category && *new_category != folder->category) {
    if (!is_list_name(*new_category)) return err(texts::kInvalidList);
    // Open to a sub-folder as well: with no new parent the last update clears its parent_id, so it
    // need not match its old parent's list.
    list_change = *new_category;
  }

  auto tx = Transaction::begin(db);
  if (!tx) return tx.take_error();
  if (list_change) {
    // The first statement covers the folder and its sub-folders, the second the tasks filed in any
    // of them. Leaving one out would let tasks and folders disagree about their list.
    for (const char* sql : {"UPDATE folders SET category = ?2 WHERE id = ?1 OR parent_id = ?1",
                            "UPDATE tasks SET category = ?2 WHERE folder_id = ?1 OR folder_id IN "
                            "(SELECT id FROM folders WHERE parent_id = ?1)"}) {
      auto st = db.prepare_cached(sql);
      if (!st) return st.take_error();
      st->bind(1, id).bind(2, *list_change);
      VQ_TRY(st->run());
    }
  }
  // Also runs when the parent stays the same; without a new parent it clears the column, which
  // puts the folder on the first level.
  auto st = db.prepare_cached("UPDATE folders SET parent_id = ?2 WHERE id = ?1");
  if (!st) return st.take_error();
  st->bind(1, id).bind(2, new_parent);
  VQ_TRY(st->run());
  return tx->commit();
}

}  // namespace vq
