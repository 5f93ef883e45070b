#pragma once
// The application's configuration, kept as data in manifest/app.json and
// embedded into the program: product, the windows made at start, security
// settings and what the pages may ask of the shell itself.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "platform/windows.hpp"

namespace vq::platform {

struct ManifestWindow {
  WindowOptions window_options;
  std::string url;  // the page, "index.html"
  bool create = true;
};

struct Capability {
  std::string identifier;
  std::vector<std::string> windows;                                          // labels; "note-*" matches by prefix
  std::map<std::string, std::vector<std::string>, std::less<>> permissions;  // module -> commands
};

struct Manifest {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string description;
  std::vector<std::string> icons;
  std::vector<ManifestWindow> windows;
  std::string csp;        // for our own pages
  std::string asset_csp;  // for files served from the asset scheme
  bool asset_protocol = false;
  std::vector<std::string> asset_scope;  // "$APPDATA/tasks/assets/**"
  std::vector<Capability> capabilities;
};

Result<Manifest> parse_manifest(std::string_view json_text);

// The manifest built into the program (parsed once).
const Manifest& embedded_manifest();

// "$APPDATA/x/assets/**" -> <data dir>/x/assets: the folders whose whole tree
// pages may load. Entries of any other form are refused.
Result<std::vector<std::filesystem::path>> asset_scope_folders(const Manifest& manifest,
                                                               const std::filesystem::path& app_data_dir);

// True when a capability listing `label` grants "<module>|<command>".
bool page_may_call(const Manifest& manifest, std::string_view label, std::string_view module, std::string_view command);

}  // namespace vq::platform
