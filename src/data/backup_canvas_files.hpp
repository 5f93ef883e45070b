#pragma once
// The files a whiteboard scene names outside its canvas's asset folder: file
// elements ("customData": {"kind": "file", "path": ...}) with a path of
// their own. An export packs those inside the inspiration folder's archive
// (one elsewhere stays as text); an import points the ones whose path is gone
// at the copy the archive brought.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.hpp"

namespace vq {

// (element id, stored path) of every file element, depth first.
std::vector<std::pair<std::string, std::string>> collect_canvas_files(const Json& scene);

// Every text in a scene, members of objects and arrays alike, depth first.
void for_each_scene_text(const Json& scene, const std::function<void(const std::string&)>& visit);

// Elements whose id is in `extracted` (element id -> extracted file) and
// whose path is absolute and names no file, or is not text, get the
// extracted path. A relative path is never changed. True when something was.
bool relink_canvas_files(Json& scene, const std::map<std::string, std::filesystem::path>& extracted);

// File elements whose path `repoint` answers another for get that one. True
// when something was changed.
bool repoint_canvas_files(Json& scene, const std::function<std::optional<std::string>(const std::string&)>& repoint);

}  // namespace vq
