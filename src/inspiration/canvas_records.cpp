#include "inspiration/canvas_records.hpp"

#include <utility>

#include "base/record_json.hpp"
#include "base/text_trim.hpp"
#include "base/utf8.hpp"

namespace vq {

void to_json(Json& j, const ProjectCanvas& c) { write_record_json<ProjectCanvas>(j, c); }
void to_json(Json& j, ProjectCanvas&& c) { write_record_json<ProjectCanvas>(j, std::move(c)); }
void to_json(Json& j, const CanvasSummary& c) { write_record_json<CanvasSummary>(j, c); }

std::string normalize_canvas_title(std::string_view title) {
  auto trimmed = trim_title(title);
  if (trimmed.empty()) return "未命名画布";
  return std::string(utf8_prefix(trimmed, 100));
}

}  // namespace vq
