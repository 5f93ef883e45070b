#pragma once
// A whiteboard canvas: one row of `project_canvas`, its scene kept as the
// JSON text the whiteboard page wrote. The full form carries the scene; the
// summary (lists, the reply of a save) leaves it out, since a scene may be
// as large as 32 MiB.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "base/json.hpp"
#include "base/record_fields.hpp"

namespace vq {

// Longest scene text a save accepts; exactly this many bytes is stored.
inline constexpr std::uintmax_t kMaxSceneBytes = 33554432;
// Most scene text all canvases together may hold (128 MiB): what a start-up
// snapshot carries and what a day's snapshot file can grow to.
inline constexpr std::uintmax_t kMaxCanvasTotalBytes = 134217728;

struct ProjectCanvas {
  std::string id;
  std::string title;
  std::string created_at;
  std::string updated_at;
  std::string canvas_json;
};

struct CanvasSummary {
  std::string id;
  std::string title;
  std::string created_at;
  std::string updated_at;
};

template <>
struct RecordFields<ProjectCanvas> {
  static constexpr std::string_view name = "ProjectCanvas";
  static constexpr std::string_view table = "project_canvas";
  static constexpr auto fields = std::make_tuple(
      field("id", &ProjectCanvas::id, kRequired | kKey), field("title", &ProjectCanvas::title, kRequired),
      field("created_at", &ProjectCanvas::created_at, kRequired | kInsertOnly),
      field("updated_at", &ProjectCanvas::updated_at, kRequired),
      field("canvas_json", &ProjectCanvas::canvas_json, kRequired));
};

template <>
struct RecordFields<CanvasSummary> {
  static constexpr std::string_view name = "CanvasSummary";
  static constexpr std::string_view table = "project_canvas";
  static constexpr auto fields = std::make_tuple(
      field("id", &CanvasSummary::id, kRequired | kKey), field("title", &CanvasSummary::title, kRequired),
      field("created_at", &CanvasSummary::created_at, kRequired | kInsertOnly),
      field("updated_at", &CanvasSummary::updated_at, kRequired));
};

void to_json(Json& j, const ProjectCanvas& c);
void to_json(Json& j, ProjectCanvas&& c);
void to_json(Json& j, const CanvasSummary& c);

// Trimmed of Unicode white space; "未命名画布" when nothing in it draws
// (`trim_title`);
// otherwise its first 100 characters (not bytes).
std::string normalize_canvas_title(std::string_view title);

}  // namespace vq
