/*
 * Collects and rewrites the paths that file elements hold in a whiteboard scene's JSON. One
 * recursive walk reaches objects at any depth, and file_data decides for all three path functions
 * which of them are file elements, so they agree on what they touch. The two that rewrite change
 * the scene in place and return whether it changed.
 */
#include "data/backup_canvas_files.hpp"

#include "base/files.hpp"

namespace vq {
namespace {

namespace fs = std::filesystem;

// The element's customData when it marks a file, else null.
template <class J>
J* file_data(J& object) {
  auto it = object.find("customData");
  if (it == object.end() || !it->is_object()) return nullptr;
  auto kind = it->find("kind");
  if (kind == it->end() || !kind->is_string() || *kind != "file") return nullptr;
  // Points into the object's own JSON, so writing through it changes the scene. With a const J the
  // same code serves the read-only collection.
  return &*it;
}

// Depth first: an object is visited before its members.
template <class J, class Visit>
void walk(J& v, const Visit& visit) {
  if (v.is_array()) {
    for (auto& item : v) walk(item, visit);
  } else if (v.is_object()) {
    visit(v);
    for (auto& [key, member] : v.items()) walk(member, visit);
  }
}

std::optional<std::string> own_id(const Json& object) {
  auto id = object.find("id");
  if (id == object.end() || !id->is_string()) return std::nullopt;
  return id->get<std::string>();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> collect_canvas_files(const Json& scene) {
  std::vector<std::pair<std::string, std::string>> out;
  walk(scene, [&](const Json& object) {
    const Json* data = file_data(object);
    if (!data) return;
    auto path = data->find("path");
    auto id = own_id(object);
    // An element without a text id or a text path is left out, as there would be nothing to match
    // it by or nothing to pack.
    if (path != data->end() && path->is_string() && id) out.emplace_back(*id, path->get<std::string>());
  });
  return out;
}

void for_each_scene_text(const Json& scene, const std::function<void(const std::string&)>& visit) {
  if (scene.is_string()) {
    visit(scene.get_ref<const std::string&>());
  } else if (scene.is_array() || scene.is_object()) {
    // Iterating an object this way yields its values, so keys are not visited.
    for (const auto& member : scene) for_each_scene_text(member, visit);
  }
}

bool relink_canvas_files(Json& scene, const std::map<std::string, fs::path>& extracted) {
  bool changed = false;
  walk(scene, [&](Json& object) {
    Json* data = file_data(object);
    if (!data) return;
    auto path = data->find("path");
    if (path == data->end()) return;
    if (path->is_string()) {
      fs::path stored(path->get<std::string>());
      std::error_code ec;
      // A path that still names a regular file keeps its own file, even if the archive brought a
      // copy. A failed lookup counts as no file. A path that is not text skips this test and can
      // be replaced below.
      if (!stored.is_absolute() || fs::is_regular_file(stored, ec)) return;
    }
    auto id = own_id(object);
    if (!id) return;
    auto hit = extracted.find(*id);
    if (hit == extracted.end()) return;
    *path = path_text(hit->second);
    changed = true;
  });
  return changed;
}

bool repoint_canvas_files(Json& scene, const std::function<std::optional<std::string>(const std::string&)>& repoint) {
  bool changed = false;
  walk(scene, [&](Json& object) {
    Json* data = file_data(object);
    if (!data) return;
    auto path = data->find("path");
    if (path == data->end() || !path->is_string()) return;
    // No answer leaves the path alone; any answer counts as a change, even one equal to the old
    // path.
    if (auto moved = repoint(path->get<std::string>())) {
      *path = *moved;
      changed = true;
    }
  });
  return changed;
}

}  // namespace vq
