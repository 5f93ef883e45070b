#include "data/backup_import.hpp"

#include <fmt/format.h>

#include <map>
#include <mutex>
#include <set>

#include "app/app.hpp"
#include "attachments/attachment_helpers.hpp"
#include "base/files.hpp"
#include "base/ids.hpp"
#include "base/record_json.hpp"
#include "base/record_sql.hpp"
#include "base/text_trim.hpp"
#include "data/backup_boards.hpp"
#include "data/backup_canvas_files.hpp"
#include "data/backup_named_entries.hpp"
#include "data/backup_restore.hpp"
#include "data/backup_shared_files.hpp"
#include "data/daily_snapshot.hpp"
#include "data/data_folder_alone.hpp"
#include "data/data_texts.hpp"
#include "data/import_journal.hpp"
#include "inspiration/board_store.hpp"
#include "inspiration/canvas_records.hpp"
#include "inspiration/idea_records.hpp"
#include "tasks/task_texts.hpp"
#include "tasks/task_validate.hpp"

namespace vq {
namespace {

constexpr const char* kIncomplete = texts::kBackupIncomplete;

Status unsafe_path(std::string_view path) { return err(fmt::format("{}：{}", texts::kUnsafeBackupPath, path)); }

// "assets/<owner>/<file>" with a plain file name.
bool is_owned_copy(std::string_view stored, std::string_view owner) {
  std::string prefix = fmt::format("assets/{}/", owner);
  return stored.starts_with(prefix) && is_plain_component(stored.substr(prefix.size()));
}

bool is_absolute_text(std::string_view p) { return fs::path(p).is_absolute(); }

template <class A>
Status check_attachments(const std::vector<A>& list, std::string_view owner) {
  for (const auto& a : list) {
    if (!is_uuid_text(a.id)) return err(kIncomplete);
    if (a.local_path && !a.local_path->empty() && !is_absolute_text(*a.local_path) &&
        !is_owned_copy(*a.local_path, owner))
      return unsafe_path(*a.local_path);
  }
  return {};
}

// An absent or blank value is none; any other must pass `valid`.
Status check_when(const std::optional<std::string>& value, std::optional<std::string> (*valid)(std::string_view),
                  const char* refusal) {
  if (value && !trim_text(*value).empty() && !valid(*value)) return err(refusal);
  return {};
}

bool file_exists(const std::string& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Points attachment copies at the files the archive brought, always as
// "assets/<parent id>/<file>" inside the area folder.
class Relinker {
 public:
  // `archive`: the entries of the archive, which no copy may land on.
  Relinker(const std::vector<BackupAsset>& rows, fs::path root, const std::vector<ArchiveEntry>& archive)
      : root_(std::move(root)) {
    for (const auto& row : rows) {
      entries_[row.id] = row.entry;
      needed_.push_back(row.entry);
    }
    for (const auto& entry : archive) occupied_.insert(entry.name);
  }

  template <class A>
  void fix(A& a, std::string_view area, std::string_view owner) {
    std::string area_prefix = fmt::format("{}/", area);
    if (a.local_path && !a.local_path->empty() && !is_absolute_text(*a.local_path)) {  // checked form
      need(a, area_prefix + *a.local_path);
      return;
    }
    fs::path area_dir = root_ / std::string(area);
    auto hit = entries_.find(a.id);
    if (hit != entries_.end() && hit->second.starts_with(area_prefix)) {
      fs::path entry(hit->second);
      std::string want = fmt::format("assets/{}/{}", owner, path_text(entry.filename()));
      if (hit->second.substr(area_prefix.size()) != want) {
        // Never over another file of the archive or another copy: two rows
        // would name one file, one of them with the other's bytes.
        if (!occupied_.insert(area_prefix + want).second) {
          want = fmt::format("assets/{}/{}{}", owner, new_uuid(), path_text(entry.extension()));
          occupied_.insert(area_prefix + want);
        }
        copies_.emplace_back(entry, fs::path(std::string(area)) / want);
      }
      a.local_path = want;
      if (!(a.source_path && file_exists(*a.source_path))) a.source_path = path_text(area_dir / want);
      return;
    }
    if (!a.local_path) return;
    // An absolute copy inside this data folder's own archive becomes
    // relative; one anywhere else is not ours to keep.
    std::string rel = fs::path(*a.local_path).lexically_relative(area_dir).generic_string();
    if (is_owned_copy(rel, owner)) {
      a.local_path = rel;
      need(a, area_prefix + rel);
    } else {
      a.local_path.reset();
    }
  }

  // The first file a row will name that the archive lacks, by its exact
  // entry name: a row must not be committed without its file.
  std::optional<std::string> first_missing(const std::vector<ArchiveEntry>& entries) const {
    std::set<std::string_view> held;
    for (const auto& entry : entries) held.insert(entry.name);
    for (const auto& name : needed_)
      if (!held.contains(name)) return name;
    return std::nullopt;
  }

  // Element or block id -> the extracted file, for what the archive brought
  // into the inspiration folder.
  std::map<std::string, fs::path> extracted_inspiration_files() const {
    std::map<std::string, fs::path> out;
    for (const auto& [id, entry] : entries_)
      if (entry.starts_with("inspiration/")) out.emplace(id, root_ / fs::path(entry));
    return out;
  }

  // What will be among the staged files: the archive's entries and the
  // copies planned.
  std::set<std::string, std::less<>> staged_entries(const std::vector<ArchiveEntry>& entries) const {
    std::set<std::string, std::less<>> out;
    for (const auto& entry : entries) out.insert(entry.name);
    for (const auto& copy : copies_) out.insert(copy.second.generic_string());
    return out;
  }

  // More copies to make, after those planned (one may copy another's copy).
  void add_copies(std::vector<std::pair<fs::path, fs::path>> more) {
    for (auto& copy : more) copies_.push_back(std::move(copy));
  }

  // The entries copied under another owner's folder: extracted to be copied.
  std::set<std::string, std::less<>> copy_sources() const {
    std::set<std::string, std::less<>> out;
    for (const auto& copy : copies_) out.insert(copy.first.generic_string());
    return out;
  }

  // Copies of files the archive holds under another owner's folder, made
  // among the staged files. One that cannot be made stops the import: the
  // rows would point at nothing. A source no record names goes once copied.
  Status stage_copies(const fs::path& staging, const NamedEntries& named) const {
    for (const auto& [from, to] : copies_) {
      std::error_code ec;
      fs::create_directories((staging / to).parent_path(), ec);
      Status copied = ec ? Status(err(os_error_text(ec))) : copy_file_replacing(staging / from, staging / to);
      if (!copied)
        return err(fmt::format("{}: {}: {}", texts::kCopyAttachmentFailed, path_text(to.filename()), copied.error()));
    }
    for (const auto& copy : copies_) {
      std::error_code ec;
      if (!named.names(copy.first.generic_string())) fs::remove(staging / copy.first, ec);
    }
    return {};
  }

 private:
  // A link's preview image is the program's own cache, never packed.
  template <class A>
  void need(const A& a, std::string entry) {
    if (a.kind != "link") needed_.push_back(std::move(entry));
  }

  fs::path root_;
  std::map<std::string, std::string> entries_;
  std::vector<std::string> needed_;
  std::vector<std::pair<fs::path, fs::path>> copies_;
  std::set<std::string, std::less<>> occupied_;
};

bool has_zip_extension(const fs::path& p) { return lowercase_extension(p) == "zip"; }

struct ReadDocument {
  BackupFile doc;
  std::vector<ArchiveEntry> entries;  // the archive route's files
};

Result<ReadDocument> read_document(App& app, const fs::path& path, bool archive, const ArchiveLimits& limits) {
  ReadDocument out;
  if (archive) {
    auto contents = app.blocking().run_and_wait<ArchiveContents>([&] { return read_backup_zip(path, limits); },
                                                                 texts::kBackupJobFailed);
    if (!contents) return contents.take_error();
    auto doc = read_backup_file(contents->document, limits.document_budget);
    std::string().swap(contents->document);  // the checks below hold records of their own
    if (!doc) return doc.take_error();
    out.doc = std::move(doc).value();
    out.entries = std::move(contents->entries);
  } else {
    std::error_code ec;
    if (auto size = fs::file_size(path, ec); !ec && size > limits.max_document_bytes) return err(kDocumentTooLargeText);
    auto text = read_file(path);
    if (!text) return text.take_error();
    auto doc = read_backup_file(text.value(), limits.document_budget);
    if (!doc) return err(doc.error() == texts::kBackupDocumentTooComplex ? doc.error() : texts::kBackupFormatInvalid);
    out.doc = std::move(doc).value();
  }
  VQ_TRY(validate_backup(out.doc));
  VQ_TRY(check_backup_document(out.doc));
  static_assert(kMaxCanvasTotalBytes == 128u << 20, "texts::kCanvasesTooLargeToImport names the limit");
  // Scenes the canvas store would refuse to hold together are refused here,
  // before anything is written.
  if (out.doc.canvases && out.doc.canvases->is_array()) {
    std::uint64_t total = 0;
    for (const auto& canvas : *out.doc.canvases)
      if (canvas.is_object() && canvas.contains("canvas_json") && canvas["canvas_json"].is_string())
        total += canvas["canvas_json"].get_ref<const std::string&>().size();
    if (total > limits.max_canvas_total_bytes) return err(texts::kCanvasesTooLargeToImport);
  }
  return out;
}

// Canvas elements and board blocks whose file the archive brought point at
// the place it will have in the data folder; then every entry a record names
// once relinked is in `named`.
void relink_and_name(const std::map<std::string, fs::path>& extracted, const BackupFile& doc, RestoreData& data,
                     NamedEntries& named) {
  for (const auto& task : doc.tasks)
    for (const auto& a : task.attachments)
      if (a.local_path) named.add("tasks", *a.local_path);
  for (const auto& idea : data.ideas)
    for (const auto& a : idea.attachments)
      if (a.local_path) named.add("inspiration", *a.local_path);
  if (data.canvases)
    for (auto& canvas : *data.canvases) {
      auto scene = parse_json(canvas.canvas_json);
      if (!scene) continue;
      if (relink_canvas_files(scene.value(), extracted)) canvas.canvas_json = to_compact(scene.value());
      named.add_scene(scene.value());
    }
  if (data.boards) {
    relink_board_files(*data.boards, extracted);
    for (const auto& board : *data.boards)
      for (const auto& block : board.blocks)
        if (block.path) named.add("inspiration", *block.path);
  }
}

// Ideas, canvases and boards keep their files in one folder per id: one id
// under two records would let the delete of one take the other's files.
class OwnerIds {
 public:
  Status add(const std::string& id) {
    if (!seen_.insert(id).second) return err(fmt::format("{}：{}", texts::kBackupSharedIds, id));
    return {};
  }

 private:
  std::set<std::string> seen_;
};

}  // namespace

Status check_backup_document(const BackupFile& doc) {
  for (const auto& t : doc.tasks) {
    if (!is_uuid_text(t.id)) return err(kIncomplete);
    // Checked before the rules make it whole: a rule would read a bad due
    // date as none and keep the task repeating without one.
    VQ_TRY(check_when(t.due_date, validate_date, texts::kInvalidDate));
    VQ_TRY(check_when(t.end_date, validate_date, texts::kInvalidEndDate));
    VQ_TRY(check_when(t.due_time, validate_time, texts::kInvalidTime));
    VQ_TRY(check_attachments(t.attachments, t.id));
  }
  OwnerIds owners;
  if (doc.ideas) {
    auto ideas = read_ideas_json(*doc.ideas);
    if (!ideas) return ideas.take_error();
    for (const auto& idea : ideas.value()) {
      if (!is_uuid_text(idea.id)) return err(kIncomplete);
      VQ_TRY(check_attachments(idea.attachments, idea.id));
      VQ_TRY(owners.add(idea.id));
    }
  }
  if (doc.canvases) {
    auto canvases = read_record_list_json<ProjectCanvas>(*doc.canvases);
    if (!canvases) return canvases.take_error();
    for (const auto& canvas : canvases.value()) {
      if (!is_uuid_text(canvas.id)) return err(kIncomplete);
      VQ_TRY(owners.add(canvas.id));
    }
  }
  if (doc.inspirations) {
    auto boards = read_backup_boards(*doc.inspirations);
    if (!boards) return boards.take_error();
    for (const auto& board : boards.value()) VQ_TRY(owners.add(board.iid));
  }
  for (const auto& row : doc.assets)
    if (!is_asset_entry_name(row.entry)) return unsafe_path(row.entry);
  return {};
}

Result<ImportOutcome> import_backup_from(App& app, const fs::path& path, const ArchiveLimits& limits) {
  bool archive = has_zip_extension(path);
  auto read = read_document(app, path, archive, limits);
  if (!read) return read.take_error();
  BackupFile& doc = read->doc;

  RestoreData data;
  data.ideas_given = doc.ideas.has_value();
  if (doc.ideas) data.ideas = read_ideas_json(*doc.ideas).value();
  if (doc.canvases) data.canvases = read_record_list_json<ProjectCanvas>(*doc.canvases).value();
  if (doc.inspirations) data.boards = read_backup_boards(*doc.inspirations).value();

  // One import at a time: each owns the staging folder and the journal.
  static std::mutex one_import;
  std::lock_guard only(one_import);
  // Nor beside another process on the folder: its start would drop this
  // import's staged files, and its writes would meet the restore's.
  auto sole = data_folder_alone(app);
  if (!sole) return sole.take_error();
  fs::path root = app.data_dir().current();
  fs::path staging = import_staging_dir(root);
  Relinker relink(doc.assets, root, read->entries);
  for (auto& task : doc.tasks)
    for (auto& a : task.attachments) relink.fix(a, "tasks", task.id);
  for (auto& idea : data.ideas)
    for (auto& a : idea.attachments) relink.fix(a, "inspiration", idea.id);
  NamedEntries named(root);
  if (archive) {
    if (auto missing = relink.first_missing(read->entries))
      return err(fmt::format("{}：{}", texts::kBackupLacksFile, *missing));
    relink_and_name(relink.extracted_inspiration_files(), doc, data, named);
    relink.add_copies(separate_shared_files(doc, data, named, relink.staged_entries(read->entries)));
    auto written = entries_to_write(read->entries, named, relink.copy_sources());
    if (!written) return written.take_error();
    read->entries = std::move(written).value();
  }
  // An import left by a kill is finished or dropped first: its staged files
  // must not mix with these.
  app.state().with_db([&](Database& db) { complete_pending_import(db, root); });
  ImportJournal journal;
  journal.id = new_uuid();
  journal.aside = fmt::format("orphaned-assets-{}", backup_time_stamp(std::chrono::system_clock::now()));
  if (doc.orphaned_assets && is_aside_folder_name(*doc.orphaned_assets)) journal.bring_back = doc.orphaned_assets;
  auto before_import = write_safety_snapshot(app, journal.aside);
  if (!before_import) return before_import.take_error();
  // Every file goes to the staging folder first: the files in place change
  // only once the rows are committed.
  auto staged = [&]() -> Status {
    if (archive) {
      auto extracted = app.blocking().run_and_wait<bool>(
          [&]() -> Result<bool> {
            VQ_TRY(extract_backup_entries(path, staging, read->entries, limits));
            return true;
          },
          texts::kBackupJobFailed);
      if (!extracted) return extracted.take_error();
    }
    if (archive) VQ_TRY(relink.stage_copies(staging, named));
    if (doc.settings) {
      journal.settings = settings_to_json_value(*doc.settings);
      journal.settings_carry_place = settings_carry_place(*doc.settings);
    }
    if (data.boards) {
      auto list = parse_json(inspiration_list_text(*data.boards));
      if (!list) return list.take_error();
      journal.boards = std::move(list).value();
    }
    VQ_TRY(prepare_placement(root));
    return write_import_journal(root, journal);
  }();
  if (!staged) {
    close_import(root);
    drop_safety_snapshot(before_import.value());
    return staged.take_error();
  }

  data.doc = std::move(doc);
  return restore_backup(app, std::move(data), journal, before_import.value());
}

}  // namespace vq
