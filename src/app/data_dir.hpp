#pragma once
// Where the data folder is: the default per-user folder, or the folder that
// config.json in the default folder names after a move.
#include <filesystem>
#include <optional>
#include <shared_mutex>
#include <string_view>

#include "base/result.hpp"

namespace vq {

namespace fs = std::filesystem;

// Reverse-domain identifier of the application; names the default data folder.
inline constexpr std::string_view kAppIdentifier = "com.velquist.widget";

// $XDG_DATA_HOME/<id>, else ~/.local/share/<id>, else ".".
fs::path platform_default_data_dir();

class DataDir {
 public:
  explicit DataDir(fs::path default_dir) : default_dir_(std::move(default_dir)) {}

  const fs::path& default_dir() const { return default_dir_; }
  fs::path config_json_path() const { return default_dir_ / "config.json"; }
  // Read once per process; again only after write_config or read_again.
  std::optional<fs::path> custom_dir();
  // For a start that waited: another process may have moved the folder.
  void read_again();
  fs::path current();
  // With a folder: writes config.json naming it; without: deletes config.json.
  Status write_config(const std::optional<fs::path>& folder);

  // Sub-folders of the folder in use, created on every call.
  Result<fs::path> backups_dir() { return sub_dir("backups"); }
  Result<fs::path> inspiration_dir() { return sub_dir("inspiration"); }
  Result<fs::path> tasks_dir() { return sub_dir("tasks"); }

 private:
  Result<fs::path> sub_dir(std::string_view name);
  fs::path default_dir_;
  std::shared_mutex mutex_;
  std::optional<std::optional<fs::path>> cached_;
};

// Absolute stored paths are used as they are; relative ones join the base.
fs::path resolve_data_path(const fs::path& base, std::string_view stored);

}  // namespace vq
