#include "inspiration/canvas_store.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/ids.hpp"
#include "base/record_sql.hpp"
#include "base/time.hpp"
#include "inspiration/idea_texts.hpp"

namespace vq {
namespace {

constexpr std::string_view kNoCanvas = texts::kCanvasNotFound;

template <class R>
std::vector<R> list_rows(Database& db, std::string_view order) {
  std::vector<R> out;
  auto st = db.prepare_cached(select_sql<R>(order));
  if (!st) return out;
  for (;;) {
    auto row = st->step();
    if (!row || !row.value()) break;  // a failing step keeps what was read
    if (auto r = read_row<R>(*st)) out.push_back(std::move(r).value());
  }
  return out;
}

// One canvas row read as R (the whole canvas or its summary).
template <class R>
Result<R> read_canvas_row(Database& db, std::string_view id) {
  auto st = db.prepare_cached(select_sql<R>("WHERE id = ?1"));
  if (!st) return err(std::string(kNoCanvas));
  st->bind(1, id);
  auto row = st->step();
  if (!row || !row.value()) return err(std::string(kNoCanvas));
  auto r = read_row<R>(*st);
  if (!r) return err(std::string(kNoCanvas));
  return r;
}

Result<ProjectCanvas> insert_canvas(Database& db, std::string title, std::string scene) {
  ProjectCanvas c;
  c.id = new_uuid();
  c.title = std::move(title);
  c.created_at = now_timestamp();
  c.updated_at = c.created_at;
  c.canvas_json = std::move(scene);
  VQ_TRY(write_row(db, c, record_sql::Use::Insert));
  return c;
}

// The scene bytes of every canvas but `id`, from the sizes the file keeps.
Result<std::uintmax_t> other_scene_bytes(Database& db, std::string_view id) {
  auto st = db.prepare_cached("SELECT COALESCE(SUM(bytes), 0) FROM project_canvas_size WHERE id <> ?1");
  if (!st) return st.take_error();
  st->bind(1, id);
  auto row = st->step();
  if (!row) return row.take_error();
  return static_cast<std::uintmax_t>(std::max<std::int64_t>(0, st->integer(0)));
}

static_assert(kMaxCanvasTotalBytes == 128u << 20, "texts::kCanvasesTooLargeTo* name the limit");

}  // namespace

Result<ProjectCanvas> get_project_canvas(Database& db, std::string_view id) {
  return read_canvas_row<ProjectCanvas>(db, id);
}

bool canvas_exists(Database& db, std::string_view id) {
  auto st = db.prepare_cached("SELECT 1 FROM project_canvas WHERE id = ?1");
  if (!st) return false;
  st->bind(1, id);
  auto row = st->step();
  return row && row.value();
}

std::vector<CanvasSummary> list_canvas_summaries(Database& db) {
  return list_rows<CanvasSummary>(db, "ORDER BY created_at DESC, rowid DESC");
}

std::vector<ProjectCanvas> list_project_canvases(Database& db) {
  return list_rows<ProjectCanvas>(db, "ORDER BY created_at ASC, rowid ASC");
}

std::vector<CanvasSummary> list_canvas_summaries_oldest_first(Database& db) {
  return list_rows<CanvasSummary>(db, "ORDER BY created_at ASC, rowid ASC");
}

Result<ProjectCanvas> create_canvas(Database& db, std::string_view title) {
  return insert_canvas(db, normalize_canvas_title(title), "{}");
}

Result<ProjectCanvas> rename_canvas(Database& db, std::string_view id, std::string_view title) {
  auto st = db.prepare_cached("UPDATE project_canvas SET title = ?1, updated_at = ?2 WHERE id = ?3");
  if (!st) return st.take_error();
  VQ_TRY(st->bind(1, normalize_canvas_title(title)).bind(2, now_timestamp()).bind(3, id).run());
  if (db.changes() == 0) return err(std::string(kNoCanvas));
  return get_project_canvas(db, id);
}

Result<ProjectCanvas> duplicate_canvas(Database& db, std::string_view id) {
  auto source = get_project_canvas(db, id);
  if (!source) return source;
  auto others = other_scene_bytes(db, "");
  if (!others) return others.take_error();
  if (others.value() + source->canvas_json.size() > kMaxCanvasTotalBytes) return err(texts::kCanvasesTooLargeToCopy);
  return insert_canvas(db, normalize_canvas_title(fmt::format("{} 副本", source->title)),
                       std::move(source->canvas_json));
}

Status replace_all_canvases(Database& db, const std::vector<ProjectCanvas>& canvases) {
  VQ_TRY(db.exec("DELETE FROM project_canvas"));
  for (const auto& c : canvases) VQ_TRY(write_row(db, c, record_sql::Use::Insert));
  return {};
}

Status delete_canvas_row(Database& db, std::string_view id) {
  auto st = db.prepare_cached("DELETE FROM project_canvas WHERE id = ?1");
  if (!st) return st.take_error();
  VQ_TRY(st->bind(1, id).run());
  if (db.changes() == 0) return err(std::string(kNoCanvas));
  return {};
}

Result<CanvasSummary> save_canvas_scene(Database& db, std::string_view id, std::string_view scene) {
  static_assert(kMaxSceneBytes == 32u << 20, "texts::kSceneTooLarge names the limit");
  if (scene.size() > kMaxSceneBytes) return err(texts::kSceneTooLarge);
  auto others = other_scene_bytes(db, id);
  if (!others) return others.take_error();
  if (others.value() + scene.size() > kMaxCanvasTotalBytes) return err(texts::kCanvasesTooLargeToSave);
  auto st = db.prepare_cached("UPDATE project_canvas SET canvas_json = ?1, updated_at = ?2 WHERE id = ?3");
  if (!st) return st.take_error();
  VQ_TRY(st->bind(1, scene).bind(2, now_timestamp()).bind(3, id).run());
  if (db.changes() == 0) return err(std::string(kNoCanvas));
  return read_canvas_row<CanvasSummary>(db, id);
}

bool canvas_assets_in_use(Database& db, std::string_view id) {
  // instr, not LIKE: nothing in the needle is a pattern.
  auto st = db.prepare_cached("SELECT 1 FROM project_canvas WHERE id <> ?1 AND instr(canvas_json, ?2) > 0 LIMIT 1");
  if (!st) return true;  // unsure: keep the files
  st->bind(1, id).bind(2, fmt::format("assets/{}/", id));
  auto row = st->step();
  return !row || row.value();
}

}  // namespace vq
