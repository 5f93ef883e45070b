#pragma once
// Folding source ideas into a target: their texts under a header line each,
// their new tags, their attachments with the archived copies, and the
// whiteboard elements that pointed at them; then the sources go. All or
// nothing: one transaction; files are copied into the target's folder before
// it and the sources removed only after its commit, so a kill at any point
// leaves every row with its file.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app.hpp"
#include "base/db.hpp"
#include "base/json.hpp"
#include "inspiration/idea_records.hpp"

namespace vq {

// (copy in the target's folder, source) of each archived copy, in order.
using MovedFiles = std::vector<std::pair<std::filesystem::path, std::filesystem::path>>;

// Inside the caller's open transaction: repoints canvases, moves rows and
// copies into the target, deletes the sources and writes the target's text
// and tags (by their rules). Neither commits nor removes the copies or the
// sources' files.
Status apply_idea_merge(Database& db, const std::vector<std::string>& source_ids, std::string_view target_id,
                        const std::filesystem::path& inspiration_dir, std::string_view merged_text,
                        const std::vector<std::string>& merged_tags, MovedFiles& moved_files,
                        std::vector<std::string>& merged_source_ids);

// Where merges make their copies before renaming them into the target's
// folder, each in a folder of its own that it holds locked while it runs
// (base/staging_folder.hpp); every start removes what no running merge
// holds (what a kill cut short).
std::filesystem::path merge_staging_dir(const std::filesystem::path& inspiration_dir);
void remove_merge_leftovers(const std::filesystem::path& inspiration_dir);

// Every object below `value` whose "customData" object holds "ideaId" equal
// to `old_id` gets `new_id` there; true when anything changed.
bool repoint_idea_refs(Json& value, std::string_view old_id, std::string_view new_id);

// The whole merge under the database lock: checks, transaction, core,
// commit or undo, the sources' archive folders, the target read again; the
// store event after the lock. Sources named twice count once; the target
// among them is refused ("不能与自身合并").
Result<Idea> merge_ideas(App& app, const std::string& target_id, const std::vector<std::string>& source_ids);

}  // namespace vq
