#include "data/backup_boards.hpp"

#include <fmt/format.h>

#include <mutex>

#include "app/app.hpp"
#include "attachments/attachment_helpers.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "data/data_texts.hpp"
#include "inspiration/board_store.hpp"

namespace vq {

Result<Json> read_boards_for_backup(App& app) {
  auto failed = [](const std::string& why) { return err(fmt::format("{}: {}", texts::kBoardsExportFailed, why)); };
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return failed(dir.error());
  fs::path file = dir.value() / "inspirations.json";
  std::lock_guard lock(board_store_lock());
  // Read strictly: the store's own load answers an unreadable document as
  // an empty one, and an empty list in a backup replaces every board.
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) return Json::array();
  auto text = read_file(file);
  if (!text) return failed(text.error());
  auto store = parse_inspiration_store(text.value());
  if (!store) return failed(store.error());
  return parse_json(inspiration_list_text(store->inspirations));
}

Result<std::vector<Inspiration>> read_backup_boards(const Json& list) {
  if (!list.is_array()) return err(texts::kBackupFormatInvalid);
  std::vector<Inspiration> boards;
  for (const auto& item : list) {
    auto board = read_inspiration(item);
    if (!board) return board.take_error();
    if (!is_plain_component(board->iid)) return err(fmt::format("{}：{}", texts::kUnsafeBackupPath, board->iid));
    boards.push_back(std::move(board).value());
  }
  return boards;
}

void relink_board_files(std::vector<Inspiration>& boards, const std::map<std::string, fs::path>& extracted) {
  for (auto& board : boards)
    for (auto& block : board.blocks)
      if (auto hit = extracted.find(block.id); hit != extracted.end()) block.path = path_text(hit->second);
}

namespace {

std::string board_note(const std::string& why) { return fmt::format(texts::kBoardsRestoreFailed, why); }

}  // namespace

std::optional<std::string> restore_boards(App& app, const std::vector<Inspiration>& boards) {
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return board_note(dir.error());
  return restore_boards_at(dir.value(), boards);
}

std::optional<std::string> restore_boards_at(const fs::path& inspiration_dir, const std::vector<Inspiration>& boards) {
  std::error_code ec;
  fs::create_directories(inspiration_dir, ec);
  std::lock_guard lock(board_store_lock());
  // A store file that cannot be read is set aside by the load before the
  // save may replace it.
  InspirationStore store = load_inspiration_store(inspiration_dir);
  if (boards.empty() && !store.inspirations.empty()) {
    // Earlier exports wrote an empty list when the store could not be
    // read; such a list cannot be told from a store that had no boards.
    log_line(fmt::format("[import] board list empty, {} boards kept", store.inspirations.size()));
    return std::nullopt;
  }
  store.inspirations = boards;
  if (auto saved = save_inspiration_store(inspiration_dir, store); !saved) return board_note(saved.error());
  return std::nullopt;
}

}  // namespace vq
