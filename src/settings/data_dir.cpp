/*
 * Finds the data folder, remembers a custom choice in a small JSON file, and carries data and the
 * paths stored in it to another folder. Lookups go through a cache behind a shared mutex, which
 * write_config clears whenever the choice changes. The path rewriters work on the files in the new
 * folder, so the data must have been copied there first.
 */
#include "settings/data_dir.hpp"

#include <cstdlib>
#include <mutex>

#include "base/db.hpp"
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

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  // An empty pattern matches at every position, so the loop would never end.
  if (from.empty()) return;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    // Skips the inserted text, so replacing "/a" with "/a/b" does not match its own result again.
    pos += to.size();
  }
}

std::string slashes(std::string s) {
  for (auto& c : s)
    if (c == '\\') c = '/';
  return s;
}

}  // namespace

fs::path platform_default_data_dir() {
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and HOME is tried
  // next.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / kAppIdentifier;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share" / kAppIdentifier;
  return ".";
}

// A missing or unreadable file, invalid JSON, a "data_dir" that is not a string and a blank one
// all give no folder, and current() then falls back to default_dir_.
std::optional<fs::path> DataDir::custom_dir() {
  {
    std::shared_lock lock(mutex_);
    if (cached_) return *cached_;
  }
  // Read under the writer's lock, so a read racing a rewrite cannot cache the old folder.
  std::unique_lock lock(mutex_);
  // Another thread may have filled the cache between the release of the shared lock and this one.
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
  cached_ = answer;
  return answer;
}

fs::path DataDir::current() {
  if (auto custom = custom_dir()) return *custom;
  return default_dir_;
}

Status DataDir::write_config(const std::optional<fs::path>& folder) {
  std::unique_lock lock(mutex_);
  // Cleared under the lock and before the file is touched, so the next lookup reads the file again
  // even if the write fails.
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

// Merges into the target: files of the same name are overwritten, others there stay. A missing
// source counts as success. The first error stops the copy and leaves what was already copied in
// place.
Status copy_dir_recursive(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::exists(from, ec)) return {};
  fs::create_directories(to, ec);
  if (ec) return err(os_error_text(ec));
  fs::directory_iterator it(from, ec), end;
  if (ec) return err(os_error_text(ec));
  for (; it != end; it.increment(ec)) {
    if (ec) return err(os_error_text(ec));
    auto target = to / it->path().filename();
    bool is_dir = it->is_directory(ec);
    if (ec) return err(os_error_text(ec));
    if (is_dir) {
      VQ_TRY(copy_dir_recursive(it->path(), target));
    } else {
      fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
      if (ec) return err(os_error_text(ec));
    }
  }
  // A failed increment turns the iterator into the end iterator, so the loop exits and the error
  // is caught here.
  if (ec) return err(os_error_text(ec));
  return {};
}

void rewrite_board_paths(const fs::path& new_dir, const fs::path& old_dir) {
  fs::path file = new_dir / "inspiration" / "inspirations.json";
  auto text = read_file(file);
  if (!text) return;
  std::string content = text.value();
  std::string old_assets = path_text(old_dir / "inspiration" / "assets");
  std::string new_assets = path_text(new_dir / "inspiration" / "assets");
  replace_all(content, old_assets, new_assets);
  // Paths may also be stored with forward slashes; this second pass runs only when that spelling
  // differs.
  if (slashes(old_assets) != old_assets) replace_all(content, slashes(old_assets), slashes(new_assets));
  if (content == text.value()) return;
  (void)write_file_atomic(file, content);  // via inspirations.json.tmp
}

// Moving from /a to /b turns /a/tasks/assets/x.png into /b/tasks/assets/x.png in the database of
// the new folder. Rows whose path does not start with the old assets folder are left alone. If the
// database cannot be opened, nothing is changed or reported.
void rewrite_attachment_paths(const fs::path& new_dir, const fs::path& old_dir) {
  std::string old_assets = path_text(old_dir / "tasks" / "assets");
  std::string new_assets = path_text(new_dir / "tasks" / "assets");
  if (old_assets == new_assets) return;
  auto db = Database::open(new_dir / "data.db");
  if (!db) return;
  const std::pair<std::string, std::string> pairs[] = {{old_assets, new_assets},
                                                       {slashes(old_assets), slashes(new_assets)}};
  for (const auto& [from, to] : pairs) {
    auto stmt =
        db->prepare("UPDATE task_attachment SET local_path = replace(local_path, ?1, ?2) WHERE local_path LIKE ?3");
    if (stmt) (void)stmt->bind(1, from).bind(2, to).bind(3, from + "%").run();
  }
}

}  // namespace vq
