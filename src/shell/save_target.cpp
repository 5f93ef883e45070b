#include "shell/save_target.hpp"

#include <system_error>
#include <vector>

#include "base/files.hpp"
#include "shell/shell_texts.hpp"

namespace vq {
namespace {

// The paths a write to `target` may land on, links resolved: the target in
// its real folder, and what a link there points at, even when it is dangling.
std::vector<fs::path> landing_places(const fs::path& target) {
  std::vector<fs::path> places;
  std::error_code ec;
  auto absolute = fs::absolute(target, ec);
  if (ec) return places;
  auto folder = fs::weakly_canonical(absolute.parent_path(), ec);
  if (!ec) places.push_back(folder / absolute.filename());
  auto status = fs::symlink_status(absolute, ec);
  if (ec || !fs::exists(status)) return places;
  if (auto real = fs::weakly_canonical(absolute, ec); !ec) places.push_back(real);
  if (fs::is_symlink(status)) {
    auto points_at = fs::read_symlink(absolute, ec);
    if (!ec) {
      if (auto real = fs::weakly_canonical(absolute.parent_path() / points_at, ec); !ec) places.push_back(real);
    }
  }
  return places;
}

}  // namespace

Status check_save_target(App& app, const fs::path& target) {
  auto places = landing_places(target);
  for (const auto& dir : {app.data_dir().current(), app.data_dir().default_dir()}) {
    std::error_code ec;
    auto real_dir = fs::weakly_canonical(dir, ec);
    if (ec) continue;
    for (const auto& place : places)
      if (starts_with_components(place, real_dir)) return err(texts::kSaveInsideDataFolder);
  }
  return {};
}

}  // namespace vq
