#include "data/backup_export.hpp"

#include <fmt/format.h>

#include <optional>
#include <system_error>

#include "app/app.hpp"
#include "base/files.hpp"
#include "base/ids.hpp"
#include "base/record_json.hpp"
#include "base/time.hpp"
#include "data/backup_boards.hpp"
#include "data/backup_canvas_files.hpp"
#include "data/daily_snapshot.hpp"
#include "inspiration/canvas_records.hpp"
#include "inspiration/idea_records.hpp"
#include "shell/save_target.hpp"

namespace vq {
namespace {

// An area's attachment archive ("tasks" or "inspiration"): `assets` as the
// data folder names it, `real` where it must lie, the data folder's own
// canonical path joined with the area and "assets", so that a link at the
// archive, at an owner's folder or at a file leads nowhere outside it.
struct OwnArchive {
  std::string_view area;
  fs::path assets;
  std::optional<fs::path> real;

  OwnArchive(const fs::path& data_root, std::string_view area_name)
      : area(area_name), assets(data_root / std::string(area_name) / "assets") {
    std::error_code ec;
    auto root = fs::canonical(data_root, ec);
    if (!ec) real = root / std::string(area_name) / "assets";
  }

  // The one rule of what an export packs, for every owner: a file whose
  // resolved path lies inside this archive. A path an imported archive
  // recorded may name any file the user can read, and a shared export must
  // not carry it: such a path stays as text. A file that is gone, or a
  // folder in its place, is left out; anything else found inside (a FIFO,
  // an unreadable file) is packed, so that writing the archive names it.
  bool holds(const fs::path& file) const {
    std::error_code ec;
    auto resolved = fs::canonical(file, ec);
    if (ec || !real || fs::is_directory(resolved, ec)) return false;
    return starts_with_components(resolved, *real);
  }
};

// Names the entries and keeps one copy per entry.
class Packer {
 public:
  explicit Packer(PackList& files, std::vector<BackupAsset>& rows) : files_(files), rows_(rows) {}

  // A file of the archive for one row of the document; nothing when the
  // archive does not hold it.
  void add(const fs::path& file, const OwnArchive& archive, std::string_view owner, std::string_view asset_id) {
    if (!archive.holds(file)) return;
    std::string entry = entry_name(file, archive, owner);
    if (names_.insert(entry).second) files_.emplace_back(file, entry);
    rows_.push_back(BackupAsset{std::string(asset_id), std::move(entry)});
  }

  // Every file of an owner's asset folder, at its own place: a canvas's
  // pictures, which its scene names relative to the inspiration folder. A
  // write's temporary file is no picture, whether a kill left it or a writer
  // is still at it.
  void add_folder(const OwnArchive& archive, std::string_view owner) {
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(archive.assets / std::string(owner), ec)) {
      if (is_temporary_name(item.path().filename().native())) continue;
      std::string entry = fmt::format("{}/assets/{}/{}", archive.area, owner, path_text(item.path().filename()));
      if (!archive.holds(item.path()) || !is_asset_entry_name(entry)) continue;
      if (names_.insert(entry).second) files_.emplace_back(item.path(), std::move(entry));
    }
  }

 private:
  static std::string entry_name(const fs::path& file, const OwnArchive& archive, std::string_view owner) {
    // A copy already in the archive keeps its place, when the import can take
    // it back there (an owner folder and a plain file name).
    fs::path rel = file.lexically_relative(archive.assets);
    if (!rel.empty() && *rel.begin() != "..") {
      std::string kept = fmt::format("{}/assets/{}", archive.area, rel.generic_string());
      if (is_asset_entry_name(kept)) return kept;
    }
    std::string ext = path_text(file.extension());
    return fmt::format("{}/assets/{}/{}{}", archive.area, owner, new_uuid(), ext);
  }

  PackList& files_;
  std::vector<BackupAsset>& rows_;
  std::set<std::string> names_;
};

// The first of the two paths that names a file of the area's archive.
template <class A>
std::optional<fs::path> attachment_file(const A& a, const fs::path& area_dir, const OwnArchive& archive) {
  if (a.kind == "link") return std::nullopt;
  for (const auto* stored : {&a.local_path, &a.source_path}) {
    if (!*stored || stored->value().empty()) continue;
    fs::path p = resolve_data_path(area_dir, **stored);
    if (archive.holds(p)) return p;
  }
  return std::nullopt;
}

Status pack_canvases(Packer& packer, const Json& list, const fs::path& inspiration, const OwnArchive& archive) {
  auto canvases = read_record_list_json<ProjectCanvas>(list);
  if (!canvases) return canvases.take_error();
  for (const auto& canvas : canvases.value()) {
    if (!is_uuid_text(canvas.id)) continue;  // no folder of its own to pack into
    packer.add_folder(archive, canvas.id);
    auto scene = parse_json(canvas.canvas_json);
    if (!scene) continue;
    for (const auto& [element, stored] : collect_canvas_files(scene.value()))
      packer.add(resolve_data_path(inspiration, stored), archive, canvas.id, element);
  }
  return {};
}

Status pack_boards(Packer& packer, const Json& list, const OwnArchive& archive) {
  auto boards = read_backup_boards(list);
  if (!boards) return boards.take_error();
  for (const auto& board : boards.value()) {
    if (!is_uuid_text(board.iid)) continue;
    for (const auto& block : board.blocks)
      if (block.path) packer.add(fs::path(*block.path), archive, board.iid, block.id);
  }
  return {};
}

}  // namespace

Result<ExportSet> collect_export(Database& db, const fs::path& data_root, std::optional<Json> boards) {
  auto doc = snapshot_document(db, now_timestamp());
  if (!doc) return doc.take_error();
  ExportSet set;
  set.doc = std::move(doc).value();
  set.doc.version = kExportVersion;

  fs::path tasks = data_root / "tasks", inspiration = data_root / "inspiration";
  OwnArchive task_archive(data_root, "tasks"), idea_archive(data_root, "inspiration");
  Packer packer(set.files, set.doc.assets);
  for (const auto& task : set.doc.tasks)
    for (const auto& a : task.attachments)
      if (auto file = attachment_file(a, tasks, task_archive)) packer.add(*file, task_archive, task.id, a.id);
  if (set.doc.ideas) {
    auto ideas = read_ideas_json(*set.doc.ideas);
    if (!ideas) return ideas.take_error();
    for (const auto& idea : ideas.value())
      for (const auto& a : idea.attachments)
        if (auto file = attachment_file(a, inspiration, idea_archive)) packer.add(*file, idea_archive, idea.id, a.id);
  }
  if (set.doc.canvases) VQ_TRY(pack_canvases(packer, *set.doc.canvases, inspiration, idea_archive));
  if (boards) {
    VQ_TRY(pack_boards(packer, *boards, idea_archive));
    set.doc.inspirations = std::move(boards);
  }
  return set;
}

Status export_backup_to(App& app, const fs::path& target) {
  VQ_TRY(check_save_target(app, target));
  // The board store first, under its own lock: never inside the database's.
  auto boards = read_boards_for_backup(app);
  if (!boards) return boards.take_error();
  auto set = app.state().with_db(
      [&](Database& db) { return collect_export(db, app.data_dir().current(), std::move(boards).value()); });
  if (!set) return set.take_error();
  auto text = write_backup_json(set->doc);
  if (!text) return text.take_error();
  return write_backup_zip(target, text.value(), set->files);
}

Json backup_result(bool ok, const std::optional<std::string>& path, const std::optional<std::string>& error) {
  Json j = Json::object();
  j["ok"] = ok;
  if (path) j["path"] = *path;
  if (error) j["error"] = *error;
  return j;
}

}  // namespace vq
