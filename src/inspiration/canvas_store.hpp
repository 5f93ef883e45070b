#pragma once
// The table `project_canvas`. Every function expects its caller to hold the
// database lock. Reads that list never fail (an unreadable row is left out);
// a single canvas that cannot be read is "画布不存在".
#include <string>
#include <string_view>
#include <vector>

#include "base/db.hpp"
#include "base/result.hpp"
#include "inspiration/canvas_records.hpp"

namespace vq {

Result<ProjectCanvas> get_project_canvas(Database& db, std::string_view id);
bool canvas_exists(Database& db, std::string_view id);

// Newest first (created_at, then the later insert), without the scenes.
std::vector<CanvasSummary> list_canvas_summaries(Database& db);
// Oldest first, with the scenes: what backups and snapshots carry.
std::vector<ProjectCanvas> list_project_canvases(Database& db);
// The same order without the scenes: a snapshot reads each scene on its own.
std::vector<CanvasSummary> list_canvas_summaries_oldest_first(Database& db);

// A new canvas with the scene "{}".
Result<ProjectCanvas> create_canvas(Database& db, std::string_view title);
Result<ProjectCanvas> rename_canvas(Database& db, std::string_view id, std::string_view title);
// A new canvas titled "{title} 副本" holding the source's scene byte for byte;
// "所有画布内容合计超过 128MB 上限，无法复制画布" past kMaxCanvasTotalBytes.
Result<ProjectCanvas> duplicate_canvas(Database& db, std::string_view id);
Status delete_canvas_row(Database& db, std::string_view id);

// A restore: every canvas replaced by `canvases`, kept as given (ids, times,
// scenes). The caller holds the lock and, for all or nothing, a transaction.
Status replace_all_canvases(Database& db, const std::vector<ProjectCanvas>& canvases);

// Stores the scene text as given; "画布内容超过 32MB 上限，保存被拒绝" past
// kMaxSceneBytes, "所有画布内容合计超过 128MB 上限，保存被拒绝" when the
// canvases together would pass kMaxCanvasTotalBytes, "画布不存在" for an
// unknown id.
Result<CanvasSummary> save_canvas_scene(Database& db, std::string_view id, std::string_view scene);

// True when a canvas other than `id` names a file of `id`'s asset folder
// ("assets/<id>/") in its scene: a duplicate still showing its pictures.
bool canvas_assets_in_use(Database& db, std::string_view id);

}  // namespace vq
