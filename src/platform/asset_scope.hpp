#pragma once
// What the asset scheme may serve: regular files whose canonical path lies,
// by whole components, inside one of the scope folders. Thread-safe: the
// folders are added on the main thread and read by the scheme handler.
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vq::platform {

class AssetScope {
 public:
  void add(const std::filesystem::path& folder);
  std::vector<std::filesystem::path> folders() const;
  // The canonical file, or why it is refused ("not found", "outside the asset scope").
  Result<std::filesystem::path> resolve(const std::filesystem::path& requested) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> folders_;
};

// The absolute path inside "velquist-asset://localhost/<percent-encoded path>":
// `url_path` is the URI's path part, still encoded.
Result<std::filesystem::path> asset_path_from_url_path(std::string_view url_path);

// Strict percent-decoding: a '%' must be followed by two hex digits.
Result<std::string> percent_decode(std::string_view text);

}  // namespace vq::platform
