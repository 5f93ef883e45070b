#pragma once
// The ZIP side of a backup: writing the archive (through a temporary file, so
// a failed export never touches an older file at the target) and reading one
// back, where every entry is checked before a single byte is written.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "data/backup_document.hpp"
#include "data/data_texts.hpp"
#include "inspiration/canvas_records.hpp"

namespace vq {

namespace fs = std::filesystem;

// (source file, entry name); entry names are unique.
using PackList = std::vector<std::pair<fs::path, std::string>>;

// Writes `backup.json` first, then every packed file, Deflate at level 6 with
// the DOS time 1980-01-01 00:00, into "<target>.tmp", syncs it and renames it
// over the target. Any failure deletes the temporary file.
Status write_backup_zip(const fs::path& target, std::string_view document, const PackList& files);

// What an archive may hold before it is refused unread.
struct ArchiveLimits {
  std::uint64_t max_total_bytes = 8ull << 30;  // sum of the entries' sizes
  std::uint64_t max_entries = 200000;
  // backup.json, far above any real one: a small archive must not make the
  // import read gigabytes into memory.
  std::uint64_t max_document_bytes = 256ull << 20;
  // The canvases' scenes together, as the canvas store caps them.
  std::uint64_t max_canvas_total_bytes = kMaxCanvasTotalBytes;
  // What reading backup.json may build beside its text.
  DocumentReadBudget document_budget{};
};

// The refusal of a document past `max_document_bytes`.
inline constexpr const char* kDocumentTooLargeText = texts::kBackupDocumentTooLarge;

// One file entry to extract: its name with "/" separators.
struct ArchiveEntry {
  std::uint64_t index = 0;
  std::string name;
  std::uint64_t size = 0;
};

struct ArchiveContents {
  std::string document;               // backup.json
  std::vector<ArchiveEntry> entries;  // under tasks/assets/ or inspiration/assets/
};

// Opens the archive, checks every entry and reads `backup.json`. Refused
// outright: a name with a ".." or root component, a drive letter or a NUL;
// a symbolic link; an asset entry whose owner folder is not a store id or
// that is nested deeper than owner/file; sizes past the limits; a damaged
// archive. Entries elsewhere (other top folders) are ignored.
Result<ArchiveContents> read_backup_zip(const fs::path& archive, const ArchiveLimits& limits = {});

// Extracts `entries` under `root` (an import's staging folder), each through
// a temporary file flushed to disk and renamed into place; the bytes written are counted against the limit
// again, since a header may lie about its size.
Status extract_backup_entries(const fs::path& archive, const fs::path& root, const std::vector<ArchiveEntry>& entries,
                              const ArchiveLimits& limits = {});

// True for "tasks/assets/<uuid>/<file>" and "inspiration/assets/<uuid>/<file>"
// with a plain file name.
bool is_asset_entry_name(std::string_view name);

}  // namespace vq
