/*
 * Finds archive entries that several records name and gives all but one of them a path of their
 * own. A first pass gathers claims per entry, each with a callback that renames its record; a
 * second picks the keeper and calls the callbacks of the rest. Attachments and boards change at
 * once, while canvas moves are collected and applied at the end, one rewrite per scene. The
 * callbacks hold references into the document and data, so those lists must not grow or shrink
 * meanwhile. No file is copied here: the caller gets the pairs.
 */
#include "data/backup_shared_files.hpp"

#include <fmt/format.h>

#include <iterator>
#include <map>

#include "base/files.hpp"
#include "base/ids.hpp"
#include "data/backup_archive.hpp"
#include "data/backup_canvas_files.hpp"

namespace vq {

namespace fs = std::filesystem;

namespace {

// One record's hold on an entry. The callback takes the full new entry name, area included, and
// turns it into the form its record keeps.
struct Claim {
  std::string_view area;  // "tasks" or "inspiration"
  std::string owner;
  std::function<void(const std::string& entry)> repoint;
};

// "<area>/assets/<owner>/<file>": the owner.
std::string owner_of(const std::string& entry) {
  // Skips the area and "assets", so the entry needs at least three parts: "tasks/assets/42/a.png"
  // gives "42".
  fs::path path(entry);
  auto part = path.begin();
  std::advance(part, 2);
  return part->string();
}

// "<area>/assets/<owner>/<file>" as an attachment keeps it, relative to the area.
std::string area_relative(const std::string& entry) { return entry.substr(entry.find('/') + 1); }

}  // namespace

std::vector<std::pair<fs::path, fs::path>> separate_shared_files(BackupFile& doc, RestoreData& data,
                                                                 const NamedEntries& named,
                                                                 const std::set<std::string, std::less<>>& available) {
  const fs::path& root = named.root();
  std::map<std::string, std::vector<Claim>> claims;  // entry -> the records naming it, in the document's order
  auto claim = [&](std::string_view area, std::string_view stored, const std::string& owner,
                   std::function<void(const std::string&)> repoint) {
    auto entry = named.entry_of(area, stored);
    if (!entry || !available.contains(*entry)) return;
    claims[*entry].push_back(Claim{area, owner, std::move(repoint)});
  };
  auto attachments = [&](auto& list, std::string_view area, const std::string& owner) {
    // Each row claims for itself, so two rows of one task naming one file count as two, and one of
    // them gets a copy within the same folder.
    for (auto& a : list)
      if (a.local_path)
        claim(area, *a.local_path, owner, [&a, &root, area](const std::string& copy) {
          // A source that named the shared copy names this one's.
          if (a.source_path && *a.source_path == path_text(root / std::string(area) / *a.local_path))
            a.source_path = path_text(root / copy);
          // Assigned last, since the comparison above needs the old path.
          a.local_path = area_relative(copy);
        });
  };
  for (auto& task : doc.tasks) attachments(task.attachments, "tasks", task.id);
  for (auto& idea : data.ideas) attachments(idea.attachments, "inspiration", idea.id);

  // A canvas or a board is one record however often it names a file: its
  // mentions move together, each in the form it had.
  std::map<size_t, std::map<std::string, std::string>> canvas_moves;  // canvas -> entry -> new entry
  if (data.canvases)
    for (size_t i = 0; i < data.canvases->size(); ++i) {
      auto scene = parse_json((*data.canvases)[i].canvas_json);
      if (!scene) continue;
      std::set<std::string> seen;
      for (const auto& [element, stored] : collect_canvas_files(scene.value())) {
        auto entry = named.entry_of("inspiration", stored);
        if (!entry || !seen.insert(*entry).second) continue;
        claim("inspiration", stored, (*data.canvases)[i].id,
              [&canvas_moves, i, old = *entry](const std::string& copy) { canvas_moves[i][old] = copy; });
      }
    }
  if (data.boards)
    for (auto& board : *data.boards) {
      std::set<std::string> seen;
      for (const auto& block : board.blocks) {
        if (!block.path) continue;
        auto entry = named.entry_of("inspiration", *block.path);
        if (!entry || !seen.insert(*entry).second) continue;
        claim("inspiration", *block.path, board.iid, [&board, &named, &root, old = *entry](const std::string& copy) {
          // Blocks are matched by the entry they resolve to, not by their text, so a relative and
          // an absolute mention both move; both end up absolute.
          for (auto& b : board.blocks)
            if (b.path && named.entry_of("inspiration", *b.path) == old) b.path = path_text(root / copy);
        });
      }
    }

  std::vector<std::pair<fs::path, fs::path>> copies;
  for (auto& [entry, list] : claims) {
    if (list.size() < 2) continue;
    std::string holder = owner_of(entry);
    // With claims by idea B and then task A on "tasks/assets/A/x.png", the search moves the keeper
    // from 0 to 1: A keeps the file and B gets a copy.
    size_t keeper = 0;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].owner == holder) {
        keeper = i;
        break;
      }
    for (size_t i = 0; i < list.size(); ++i) {
      if (i == keeper) continue;
      std::string copy = fmt::format("{}/assets/{}/{}{}", list[i].area, list[i].owner, new_uuid(),
                                     path_text(fs::path(entry).extension()));
      // Checked before both steps below, so a copy is planned exactly when its record is renamed;
      // a record skipped here goes on naming the shared entry.
      if (!is_asset_entry_name(copy)) continue;  // an owner with no folder of its own
      copies.emplace_back(entry, copy);
      list[i].repoint(copy);
    }
  }
  for (const auto& move : canvas_moves) {
    const auto& moves = move.second;  // a lambda below uses it: no structured binding
    auto& canvas = (*data.canvases)[move.first];
    auto scene = parse_json(canvas.canvas_json);
    if (!scene) continue;
    bool changed = repoint_canvas_files(scene.value(), [&](const std::string& stored) -> std::optional<std::string> {
      auto entry = named.entry_of("inspiration", stored);
      if (!entry) return std::nullopt;
      auto hit = moves.find(*entry);
      if (hit == moves.end()) return std::nullopt;
      // For a move to "inspiration/assets/c1/n.png", a relative mention becomes "assets/c1/n.png"
      // and an absolute one the full path under the root.
      return fs::path(stored).is_absolute() ? path_text(root / hit->second) : area_relative(hit->second);
    });
    if (changed) canvas.canvas_json = to_compact(scene.value());
  }
  return copies;
}

}  // namespace vq
