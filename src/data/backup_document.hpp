#pragma once
// The backup document: one JSON text holding the user's data set. It is the
// `backup.json` of an export archive (version 3), each daily snapshot
// (version 2) and what an import reads, from an archive or a bare JSON file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.hpp"
#include "base/json.hpp"
#include "base/json_text_writer.hpp"
#include "base/result.hpp"
#include "settings/settings_record.hpp"
#include "tasks/task_records.hpp"

namespace vq {

inline constexpr std::string_view kBackupApp = "lumbrook";
inline constexpr std::int32_t kExportVersion = 3;
inline constexpr std::int32_t kSnapshotVersion = 2;

// One file packed in an export archive: the attachment or whiteboard element
// it belongs to, and the archive entry that holds it.
struct BackupAsset {
  std::string id;
  std::string entry;
  bool operator==(const BackupAsset&) const = default;
};

// Members in writing order. The three idea-library lists are kept as the JSON
// arrays they were read as: present (even empty) means "replace that kind of
// data" on import, absent means "leave it alone".
struct BackupFile {
  std::int32_t version = 0;
  std::string app;
  std::string exported_at;
  std::vector<Task> tasks;
  std::vector<Folder> folders;
  std::optional<AppSettings> settings;
  std::optional<Json> inspirations;
  std::optional<Json> ideas;
  std::optional<Json> canvases;
  std::vector<BackupAsset> assets;
  // The per-date exceptions of recurring tasks. Documents written before they
  // were carried have none; their import leaves the stored ones alone.
  std::optional<std::vector<TaskException>> exceptions;
  // A before-import copy only: the folder under `backups` into which that
  // import moved the task asset folders it left without rows, so restoring
  // the copy brings its rows' files back too.
  std::optional<std::string> orphaned_assets;
};

// Pretty JSON, two-space indent, no line break at the end. Absent optional
// lists and an empty asset list are left out; `settings` is null when absent.
Result<std::string> write_backup_json(const BackupFile& doc);

// A list given a record at a time: `each` takes one record's compact JSON,
// in order. A document as large as the store is written without its records
// or its text whole in memory.
using RecordSource = std::function<Status(const PieceSink& each)>;

// A source of the records `for_each` hands over (it calls its argument with
// each record, in order), each written as compact JSON; after a failed write
// the records left are read and not written.
template <class R, class ForEach>
RecordSource record_source(ForEach for_each) {
  return [for_each](const PieceSink& each) -> Status {
    Status written;
    std::string text;
    VQ_TRY(for_each([&](const R& record) {
      if (!written) return;
      text.clear();
      JsonTextWriter(text).value(record);
      written = each(text);
    }));
    return written;
  };
}

struct StreamedLists {
  RecordSource tasks;       // in place of `doc.tasks`
  RecordSource canvases;    // in place of `doc.canvases`, and always written
  RecordSource exceptions;  // in place of `doc.exceptions`, and always written
};

// The text write_backup_json gives, to `put` a piece at a time.
Status write_backup_document(const BackupFile& doc, const StreamedLists& streamed, const PieceSink& put);

// What reading a document may build beside its text: the tree is refused
// past `per_text_byte` times the text plus `allowance`, so that text, tree
// and records stay within about four times the document plus 100 MB.
struct DocumentReadBudget {
  std::uint64_t per_text_byte = 2;
  std::uint64_t allowance = 100ull << 20;
  std::uint64_t tree_bytes(std::uint64_t text_bytes) const { return per_text_byte * text_bytes + allowance; }
};

// Reads the object form (members in any order, unknown ones skipped, a member
// given twice refused) or the array form (values in member order, trailing
// ones optional). Errors are the JSON reader's texts, and
// "备份文档结构过于复杂，超出可读取的内存上限" past the budget.
Result<BackupFile> read_backup_file(std::string_view text, const DocumentReadBudget& budget = {});

// "备份文件格式不正确" for another program's document, a version below 1 or a
// newer one;
// "备份文件数据不完整" for a task without id or title.
Status validate_backup(const BackupFile& doc);

}  // namespace vq
