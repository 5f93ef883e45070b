/*
 * Judges attachment names and paths, and deletes archived files on the strength of those checks.
 * An owner id has to be one plain component, and a stored path has to resolve to an entry inside
 * the assets folder. Both deletions return nothing, so a caller cannot tell a skipped one from a
 * finished one.
 */
#include "attachments/attachment_helpers.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

#include "app/data_dir.hpp"
#include "base/files.hpp"
#include "base/text_trim.hpp"

namespace vq {
namespace {

// The count excludes the folder itself, which also starts with its own components: /a/b is not
// inside /a/b, while /a/b/c is.
bool strictly_inside(const fs::path& path, const fs::path& folder) {
  if (!starts_with_components(path, folder)) return false;
  return std::distance(path.begin(), path.end()) > std::distance(folder.begin(), folder.end());
}

}  // namespace

std::string lowercase_extension(const fs::path& path) {
  std::string name = path.filename().string();
  auto dot = name.rfind('.');
  // The last dot decides: "a.tar.GZ" yields "gz", and "notes." yields an empty string through
  // substr.
  if (dot == std::string::npos || dot == 0) return "";
  std::string ext = name.substr(dot + 1);
  if (path_text(fs::path(ext)) != ext) return "";  // not valid UTF-8
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool is_image_path(const fs::path& path) {
  static constexpr std::array<std::string_view, 9> kImage{"png", "jpg",  "jpeg", "gif", "webp",
                                                          "bmp", "avif", "svg",  "ico"};
  auto ext = lowercase_extension(path);
  return std::find(kImage.begin(), kImage.end(), ext) != kImage.end();
}

bool path_is_within(const fs::path& path, const fs::path& folder) {
  // The entry itself: its folder with links and ".." resolved, then its own
  // name, so a link there is judged as the link a delete or rename acts on.
  auto absolute = path.is_absolute() ? path : fs::absolute(path);
  auto name = absolute.filename();
  // A path ending in a separator has an empty filename, so there is no entry name to join to the
  // resolved parent.
  if (name.empty() || name == "." || name == "..") return false;
  std::error_code ec;
  auto real_parent = fs::canonical(absolute.parent_path(), ec);
  if (ec) return false;
  auto real_folder = fs::canonical(folder, ec);
  if (ec) return false;
  return strictly_inside(real_parent / name, real_folder);
}

bool is_plain_component(std::string_view id) {
  if (id.empty() || id == "." || id == "..") return false;
  // The explicit length 4 keeps the NUL in the set; without it the literal would end after the
  // colon.
  return id.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

void remove_owner_assets(const fs::path& base, std::string_view owner_id) {
  // Without this check the recursive delete could start too high: ".." would name the base folder
  // itself.
  if (!is_plain_component(owner_id)) return;
  std::error_code ec;
  fs::remove_all(base / "assets" / fs::path(std::string(owner_id)), ec);
}

void remove_archived_copy(const fs::path& base, std::string_view local_path) {
  if (local_path.empty() || local_path.find('\0') != std::string_view::npos) return;
  auto file = resolve_data_path(base, local_path);
  if (!path_is_within(file, base / "assets")) return;
  std::error_code ec;
  fs::remove(file, ec);
}

}  // namespace vq
