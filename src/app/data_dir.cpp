/*
 * Works out the data folder and caches the answer. custom_dir reads config.json at most once until
 * write_config or read_again clears the cache, and current falls back to the default folder when
 * no other is named.
 */
#include "app/data_dir.hpp"

#include <cstdlib>
#include <mutex>

#include "base/files.hpp"
#include "base/json.hpp"

namespace vq {
namespace {

std::string trim(std::string_view s) {
  auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && ws(s.front())) s.remove_prefix(1);
  while (!s.empty() && ws(s.back())) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

fs::path platform_default_data_dir() {
  // A relative XDG_DATA_HOME is passed over for HOME, since it would change meaning with the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / kAppIdentifier;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share" / kAppIdentifier;
  return ".";
}

std::optional<fs::path> DataDir::custom_dir() {
  {
    std::shared_lock lock(mutex_);
    if (cached_) return *cached_;
  }
  // Read under the writer's lock, so a read racing a rewrite cannot cache the old folder.
  std::unique_lock lock(mutex_);
  // Another thread may have filled the cache between the two locks.
  if (cached_) return *cached_;
  std::optional<fs::path> answer;
  if (auto text = read_file(config_json_path())) {
    if (auto doc = parse_json(text.value()); doc && doc->is_object()) {
      auto it = doc->find("data_dir");
      if (it != doc->end() && it->is_string()) {
        auto dir = trim(it->get<std::string>());
        if (!dir.empty()) answer = fs::path(dir);
      }
    }
  }
  // The outer optional means "already looked", the inner one "a folder is named". A missing file,
  // bad JSON or a blank name is therefore cached as none and not read again.
  cached_ = answer;
  return answer;
}

void DataDir::read_again() {
  std::unique_lock lock(mutex_);
  cached_.reset();
}

fs::path DataDir::current() {
  if (auto custom = custom_dir()) return *custom;
  return default_dir_;
}

Status DataDir::write_config(const std::optional<fs::path>& folder) {
  std::unique_lock lock(mutex_);
  // Cleared before the write, so the next reader goes to the disk even if the write fails.
  cached_.reset();
  if (!folder) {
    std::error_code ec;
    fs::remove(config_json_path(), ec);
    return {};
  }
  Json doc = Json::object();
  doc["data_dir"] = path_text(*folder);
  return write_file_atomic(config_json_path(), to_pretty(doc));
}

Result<fs::path> DataDir::sub_dir(std::string_view name) {
  fs::path dir = current() / name;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return err(os_error_text(ec));
  return dir;
}

fs::path resolve_data_path(const fs::path& base, std::string_view stored) {
  fs::path p(stored);
  if (p.is_absolute()) return p;
  return base / p;
}

}  // namespace vq
