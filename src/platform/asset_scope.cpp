/*
 * Turns the path part of a request URL into an absolute path and decides whether that file may be
 * served. asset_path_from_url_path produces the path through percent_decode, and resolve
 * canonicalises it and tests it against a copy of the folder list. The mutex guards just that
 * list, so file system calls run without holding it.
 */
#include "platform/asset_scope.hpp"

#include <system_error>

#include "base/files.hpp"

namespace vq::platform {
namespace {
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void AssetScope::add(const std::filesystem::path& folder) {
  std::lock_guard lock(mutex_);
  for (const auto& f : folders_)
    if (f == folder) return;
  folders_.push_back(folder);
}

std::vector<std::filesystem::path> AssetScope::folders() const {
  std::lock_guard lock(mutex_);
  return folders_;
}

Result<std::filesystem::path> AssetScope::resolve(const std::filesystem::path& requested) const {
  if (!requested.is_absolute()) return err("not found");
  std::error_code ec;
  auto canonical = std::filesystem::canonical(requested, ec);
  // canonical fails for a path that does not exist; folders and devices get past it and are
  // refused here with the same text.
  if (ec || !std::filesystem::is_regular_file(canonical, ec)) return err("not found");
  for (const auto& folder : folders()) {
    // is_within canonicalises the folder too, so a symlinked folder still works
    // while a symlink inside it pointing elsewhere does not.
    if (is_within(folder, canonical)) return canonical;
  }
  return err("outside the asset scope");
}

Result<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // The last index read is i + 2: "%4" (size 2, i = 0) is refused, "%41" (size 3) gives "A".
    if (i + 2 >= text.size()) return err("bad percent escape");
    int hi = hex_value(text[i + 1]);
    int lo = hex_value(text[i + 2]);
    if (hi < 0 || lo < 0) return err("bad percent escape");
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

Result<std::filesystem::path> asset_path_from_url_path(std::string_view url_path) {
  // Just one slash goes: "/%2Fhome" becomes "%2Fhome" and decodes to "/home", while "/home"
  // becomes "home" and is refused below.
  if (url_path.starts_with('/')) url_path.remove_prefix(1);
  auto decoded = percent_decode(url_path);
  if (!decoded) return decoded.take_error();
  const std::string& p = decoded.value();
  if (p.empty() || p.front() != '/') return err("not an absolute path");
  // Checked after decoding, because "%00" turns into a NUL here and system calls would end the
  // path at it.
  if (p.find('\0') != std::string::npos) return err("bad path");
  return std::filesystem::path(p);
}

}  // namespace vq::platform
