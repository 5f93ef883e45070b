/*
 * Merges several ideas into one, covering database rows, archived files and whiteboard references.
 * merge_ideas checks the limits and builds the combined text and tags, then apply_idea_merge does
 * the changes inside its transaction. Each file copy is listed in MovedFiles, which is the shared
 * record for cleaning up: the copies are deleted if the merge or the commit fails, the originals
 * once it has committed. The sources' asset folders and the store event follow after the database
 * call has returned.
 */
#include "inspiration/idea_merge.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "attachments/attachment_helpers.hpp"
#include "attachments/attachment_rows.hpp"
#include "base/files.hpp"
#include "base/staging_folder.hpp"
#include "base/text_trim.hpp"
#include "base/time.hpp"
#include "base/utf8.hpp"
#include "inspiration/asset_folder_owners.hpp"
#include "inspiration/idea_attachments.hpp"
#include "inspiration/idea_store.hpp"
#include "inspiration/idea_text.hpp"
#include "inspiration/idea_texts.hpp"

namespace vq {

// The error texts spell out these numbers, so changing a limit stops the build until the texts are
// changed too.
static_assert(kMaxIdeaContentChars == 2000 && kMaxIdeaTags == 20 && kMaxAttachments == 50,
              "texts::kMergedTextTooLong, kMergedTagsTooMany and kMergedAttachmentsTooMany name the limits");

namespace {

// Object members in ascending key order (byte order), at every depth.
Json with_sorted_keys(const Json& v) {
  // Arrays keep their order and only their items are sorted inside. For example,
  // {"b":1,"a":{"d":2,"c":3}} becomes {"a":{"c":3,"d":2},"b":1}.
  if (v.is_array()) {
    Json out = Json::array();
    for (const auto& item : v) out.push_back(with_sorted_keys(item));
    return out;
  }
  if (!v.is_object()) return v;
  std::vector<std::string> keys;
  for (auto it = v.begin(); it != v.end(); ++it) keys.push_back(it.key());
  std::sort(keys.begin(), keys.end());
  Json out = Json::object();
  for (const auto& k : keys) out[k] = with_sorted_keys(v.at(k));
  return out;
}

Status repoint_canvases(Database& db, std::string_view source_id, std::string_view target_id) {
  // The rows are collected first and the reading statement is closed at the end of the block, so
  // the table is not updated while a query is still walking it.
  std::vector<std::pair<std::string, std::string>> rows;
  {
    // Only a coarse filter that spares parsing canvases without the key. Whether an id really
    // matches is decided on the parsed scene.
    auto st = db.prepare("SELECT id, canvas_json FROM project_canvas WHERE canvas_json LIKE '%\"ideaId\"%'");
    if (!st) return st.take_error();
    for (;;) {
      auto row = st->step();
      if (!row) return row.take_error();
      if (!row.value()) break;
      if (st->is_text(0) && st->is_text(1)) rows.emplace_back(st->text(0), st->text(1));
    }
  }
  for (const auto& [id, text] : rows) {
    auto scene = parse_json(text);
    // A canvas that does not parse or holds no reference to this source is left untouched, byte
    // for byte.
    if (!scene || !repoint_idea_refs(*scene, source_id, target_id)) continue;
    auto st = db.prepare("UPDATE project_canvas SET canvas_json = ?1 WHERE id = ?2");
    if (!st) return st.take_error();
    VQ_TRY(st->bind(1, to_compact(with_sorted_keys(*scene))).bind(2, id).run());
  }
  return {};
}

// The row's new local path; an archived copy inside the archive is copied
// into the target's folder under its own name. The source stays until the
// rows are committed: a kill before that leaves every row with its file.
Result<std::optional<std::string>> copy_into_target(const fs::path& inspiration_dir, std::string_view target_id,
                                                    const std::optional<std::string>& local_path,
                                                    std::optional<StagingFolder>& staging, MovedFiles& moved_files) {
  if (!local_path) return std::optional<std::string>{};
  fs::path resolved = resolve_data_path(inspiration_dir, *local_path);
  // A path outside the archive belongs to no idea's folder, so it is kept as it stands and no file
  // is copied.
  if (!path_is_within(resolved, inspiration_dir / "assets")) return local_path;
  fs::path target_folder = inspiration_dir / "assets" / fs::path(std::string(target_id));
  std::error_code ec;
  fs::create_directories(target_folder, ec);
  if (ec) return err(os_error_text(ec));
  fs::path name = resolved.filename();
  if (name.empty()) return err(texts::kArchivePathBroken);
  fs::path new_place = target_folder / name;
  // When the file already lies in the target's folder there is nothing to copy. It must not be
  // listed as moved either, or removing the source would delete the only file.
  if (new_place.lexically_normal() != resolved.lexically_normal()) {
    // Copied whole (and flushed) outside the asset folders, then renamed in:
    // a kill mid-copy leaves its part only in this merge's own staging
    // folder, which the next start removes once no merge holds it.
    if (!staging) {
      // Made for the first file that needs it and shared by all later ones of this merge, so a
      // merge without archived files creates no folder.
      auto made = StagingFolder::make_in(merge_staging_dir(inspiration_dir));
      if (!made) return err(fmt::format("{}: {}", texts::kArchiveMoveFailed, made.error()));
      staging.emplace(std::move(made).value());
    }
    fs::path part = staging->path() / (path_text(name) + ".part");
    fs::remove(part, ec);
    auto copied = copy_regular_file(resolved, part, UINTMAX_MAX);
    if (copied) {
      // The staging folder and the assets both lie under the inspiration folder, so on one file
      // system the rename puts a whole file in place at once.
      fs::rename(part, new_place, ec);
      if (ec) copied = err(os_error_text(ec));
    }
    if (!copied) {
      fs::remove(part, ec);
      return err(fmt::format("{}: {}", texts::kArchiveMoveFailed, copied.error()));
    }
    (void)sync_folder(target_folder);
    // Listed only once the copy is in place, so the cleanup does not concern itself with copies
    // that failed.
    moved_files.emplace_back(new_place, resolved);
  }
  // Stored relative to the inspiration folder with forward slashes on every platform:
  // assets/s1/pic.png moved to idea t1 becomes assets/t1/pic.png.
  return std::optional<std::string>(fmt::format("assets/{}/{}", target_id, path_text(name)));
}

Status run_with_id(Database& db, const char* sql, std::string_view id) {
  auto st = db.prepare(sql);
  if (!st) return st.take_error();
  return st->bind(1, id).run();
}

// After a failure: the copies go, the sources never moved.
void remove_copies(const MovedFiles& moved_files) {
  std::error_code ec;
  for (const auto& [copy, source] : moved_files) fs::remove(copy, ec);
}

// After the commit: the rows name the copies, so the sources go.
void remove_sources(const MovedFiles& moved_files) {
  std::error_code ec;
  for (const auto& [copy, source] : moved_files) fs::remove(source, ec);
}

// Keeps the first occurrence and the given order, because that order sets the sequence of the
// merged texts and attachments: b, a, b gives b, a.
std::vector<std::string> distinct(const std::vector<std::string>& ids) {
  std::vector<std::string> out;
  for (const auto& id : ids)
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  return out;
}

}  // namespace

fs::path merge_staging_dir(const fs::path& inspiration_dir) { return inspiration_dir / "merge-staging"; }

void remove_merge_leftovers(const fs::path& inspiration_dir) {
  remove_abandoned_staging(merge_staging_dir(inspiration_dir));
}

bool repoint_idea_refs(Json& value, std::string_view old_id, std::string_view new_id) {
  bool changed = false;
  if (value.is_array()) {
    // The recursive call stands to the left of the or. The other way round, the first change would
    // short-circuit the rest and leave later items unvisited.
    for (auto& item : value) changed = repoint_idea_refs(item, old_id, new_id) || changed;
  } else if (value.is_object()) {
    auto data = value.find("customData");
    if (data != value.end() && data->is_object()) {
      auto ref = data->find("ideaId");
      // Only a string equal to the old id is replaced; an ideaId outside a customData object, or
      // of another type, is passed over.
      if (ref != data->end() && ref->is_string() && ref->get_ref<const std::string&>() == old_id) {
        *ref = std::string(new_id);
        changed = true;
      }
    }
    // The walk goes on below an object that matched, so nested elements are repointed as well.
    for (auto& [key, member] : value.items()) changed = repoint_idea_refs(member, old_id, new_id) || changed;
  }
  return changed;
}

Status apply_idea_merge(Database& db, const std::vector<std::string>& source_ids, std::string_view target_id,
                        const fs::path& inspiration_dir, std::string_view merged_text,
                        const std::vector<std::string>& merged_tags, MovedFiles& moved_files,
                        std::vector<std::string>& merged_source_ids) {
  std::optional<StagingFolder> staging;  // made at the first copy, removed on the way out
  for (const auto& source_id : source_ids) {
    VQ_TRY(repoint_canvases(db, source_id, target_id));
    // Asked again for each source, after the previous one's rows have moved. If the target's next
    // position is 3, a source with two attachments takes 3 and 4, and the following source starts
    // at 5.
    auto position = next_idea_attachment_position(db, target_id);
    for (const auto& a : list_idea_attachments(db, source_id)) {
      auto local_path = copy_into_target(inspiration_dir, target_id, a.local_path, staging, moved_files);
      if (!local_path) return local_path.take_error();
      auto st = db.prepare_cached(
          "UPDATE inspiration_attachment SET idea_id = ?1, position = ?2, local_path = ?3 WHERE id = ?4");
      if (!st) return st.take_error();
      // Moving the row and changing its path in one update keeps owner and file in step.
      VQ_TRY(st->bind(1, target_id).bind(2, position++).bind(3, local_path.value()).bind(4, a.id).run());
    }
    // The attachments have to change owner before this point, since the deletion by idea id that
    // follows would otherwise take them too.
    VQ_TRY(run_with_id(db, "DELETE FROM inspiration WHERE id = ?1", source_id));
    VQ_TRY(run_with_id(db, "DELETE FROM inspiration_attachment WHERE idea_id = ?1", source_id));
    merged_source_ids.push_back(source_id);
  }
  // Written last, when every source has been folded in. Text and tags are normalized here, so
  // callers may pass them raw.
  auto st = db.prepare("UPDATE inspiration SET content = ?1, tags = ?2, updated_at = ?3 WHERE id = ?4");
  if (!st) return st.take_error();
  return st->bind(1, normalize_idea_content(merged_text))
      .bind(2, tags_to_json(normalize_tags(merged_tags)))
      .bind(3, now_timestamp())
      .bind(4, target_id)
      .run();
}

Result<Idea> merge_ideas(App& app, const std::string& target_id, const std::vector<std::string>& source_ids) {
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return dir.take_error();
  // Declared outside the database call because the asset folders of these ideas are removed after
  // it has returned.
  std::vector<std::string> merged_ids;
  auto merged = app.state().with_db([&](Database& db) -> Result<Idea> {
    if (source_ids.empty()) return err(texts::kNoIdeasToMerge);
    const std::vector<std::string> sources = distinct(source_ids);
    // Every early return below leaves without a commit, and the transaction then rolls back when
    // it goes out of scope.
    auto tx = Transaction::begin(db, "BEGIN DEFERRED");
    if (!tx) return tx.take_error();
    auto target = get_idea(db, target_id);
    if (!target) return target.take_error();

    std::string text = target->content;
    std::vector<std::string> tags = target->tags;
    // Starts from the target's next free position rather than its row count, so gaps left by
    // deleted attachments count towards the limit.
    std::int64_t total = next_idea_attachment_position(db, target_id);
    for (const auto& source_id : sources) {
      if (source_id == target_id) return err(texts::kCannotMergeWithItself);
      auto source = get_idea(db, source_id);
      if (!source) return source.take_error();
      total += count_idea_attachments(db, source_id);
      // Exactly 50 passes; a target at 45 with a source of 6 makes 51 and is refused.
      if (total > kMaxAttachments) return err(texts::kMergedAttachmentsTooMany);
      // A blank source adds no header line, though its tags and attachments are still merged. A
      // blank target gets no separator, so the merged text does not begin with empty lines.
      if (!is_blank(source->content)) {
        if (!is_blank(text)) text += "\n\n";
        text += fmt::format("—— 来自「{}」 ——\n\n", source->title);
        text += source->content;
      }
      for (const auto& tag : source->tags)
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
    }
    // Counts characters rather than bytes and includes the added header lines. Both limits are
    // tested before any file is copied, so a refusal here needs no cleanup.
    if (utf8_length(text) > kMaxIdeaContentChars) return err(texts::kMergedTextTooLong);
    if (tags.size() > kMaxIdeaTags) return err(texts::kMergedTagsTooMany);

    MovedFiles moved;
    auto applied = apply_idea_merge(db, sources, target_id, dir.value(), text, tags, moved, merged_ids);
    if (!applied) {
      remove_copies(moved);
      return applied.take_error();  // the transaction rolls back as it goes
    }
    // Until the commit succeeds the stored rows still name the original files, so a failed commit
    // drops the copies and keeps the originals.
    if (auto committed = tx->commit(); !committed) {
      remove_copies(moved);
      return committed.take_error();
    }
    remove_sources(moved);
    return get_idea(db, target_id);
  });
  if (!merged) return merged;
  // Runs only after a successful merge, when no row of these ideas remains.
  for (const auto& id : merged_ids) remove_owned_asset_folder(app, dir.value(), id, AssetOwnerKind::Idea);
  emit_store_changed(app, "idea");
  return merged;
}

}  // namespace vq
