#include "data/data_dir_move.hpp"

#include <string>

#include "base/db.hpp"
#include "base/files.hpp"

namespace vq {
namespace {

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

std::string slashes(std::string s) {
  for (auto& c : s)
    if (c == '\\') c = '/';
  return s;
}

}  // namespace

void rewrite_board_paths(const fs::path& new_dir, const fs::path& old_dir) {
  fs::path file = new_dir / "inspiration" / "inspirations.json";
  auto text = read_file(file);
  if (!text) return;
  std::string content = text.value();
  std::string old_assets = path_text(old_dir / "inspiration" / "assets");
  std::string new_assets = path_text(new_dir / "inspiration" / "assets");
  replace_all(content, old_assets, new_assets);
  if (slashes(old_assets) != old_assets) replace_all(content, slashes(old_assets), slashes(new_assets));
  if (content == text.value()) return;
  (void)write_file_atomic(file, content);  // via inspirations.json.tmp
}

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
