/*
 * Writes a backup as a ZIP archive through libzip and reads one back in two passes. The first
 * pass, read_backup_zip, checks every entry, loads the document and returns the asset entries with
 * their index and normalized name; the second, extract_backup_entries, opens the archive again and
 * unpacks the entries it is given. The indexes tie the passes together, so the archive must stay
 * the same between them. Both writing and extracting fill a temporary file, sync it and rename it,
 * so a final name never shows a half-written file.
 */
#include "data/backup_archive.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "attachments/attachment_helpers.hpp"
#include "base/base_texts.hpp"
#include "base/files.hpp"
#include "base/ids.hpp"
#include "data/data_texts.hpp"
#include "data/zip_library.hpp"

namespace vq {
namespace {

constexpr std::string_view kDocumentEntry = "backup.json";
// DOS date of 1980-01-01 (year 0, month 1, day 1), time 00:00:00.
constexpr zip_uint16_t kDosDate = (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

// Reached only after the entry points below have found the library.
const ZipLibrary& zl() { return *zip_library(); }

Status archive_library_ready() {
  if (zip_library()) return {};
  return err(fmt::format("{}: {}", texts::kBackupJobFailed, "the archive library (libzip.so.4) cannot be loaded"));
}

struct ZipCloser {
  // Discard drops pending changes without writing them, so every early return in write_archive
  // abandons the archive. Only an explicit close writes it.
  void operator()(zip_t* z) const { zl().discard(z); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zl().fclose(f); }
};

std::string zip_text(zip_t* z) { return zl().error_strerror(zl().get_error(z)); }

// libzip's own words come after the program's: "备份包已损坏: Zip archive inconsistent".
std::string damaged(std::string_view detail) { return fmt::format("{}: {}", texts::kArchiveDamaged, detail); }

// A failed open leaves no archive to ask for its error, so the text is built from the bare code.
// It is copied into a string before error_fini, because the words belong to the error object.
std::string open_error_text(int code) {
  zip_error_t e;
  zl().error_init_with_code(&e, code);
  std::string text = zl().error_strerror(&e);
  zl().error_fini(&e);
  return text;
}

// Takes over `src`, which may be null: callers pass the result of creating a source straight in,
// and a null one is reported here with the archive's error.
Status add_entry(zip_t* z, const std::string& name, zip_source_t* src) {
  if (!src) return err(zip_text(z));
  zip_int64_t index = zl().file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    // libzip owns the source only once file_add has succeeded; after a failure it is still ours to
    // free.
    zl().source_free(src);
    return err(zip_text(z));
  }
  auto i = static_cast<zip_uint64_t>(index);
  if (zl().set_file_compression(z, i, ZIP_CM_DEFLATE, 6) < 0 || zl().file_set_dostime(z, i, kDosTime, kDosDate, 0) < 0)
    return err(zip_text(z));
  return {};
}

Status write_archive(const fs::path& tmp, std::string_view document, const PackList& files) {
  VQ_TRY(archive_library_ready());
  int code = 0;
  ZipHandle z(zl().open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!z) return err(open_error_text(code));
  // The last argument 0 tells libzip not to free the buffer. It reads the bytes at close, so
  // `document` must outlive that call.
  VQ_TRY(add_entry(z.get(), std::string(kDocumentEntry),
                   zl().source_buffer(z.get(), document.data(), document.size(), 0)));
  for (const auto& [source, entry] : files) {
    // libzip opens sources only when the archive is closed; a file that
    // cannot be read, or is no regular file (a FIFO would block the close),
    // is named here, with its entry.
    if (auto readable = check_regular_file_readable(source); !readable)
      return err(fmt::format("{}: {}", entry, readable.error()));
    VQ_TRY(add_entry(z.get(), entry, zl().source_file(z.get(), source.c_str(), 0, -1)));
  }
  // Close does the real work of reading, compressing and writing. On success it also frees the
  // archive, so the handle has to let go of it; on failure the archive still exists and the handle
  // discards it.
  if (zl().close(z.get()) < 0) return err(zip_text(z.get()));
  (void)z.release();
  return sync_file(tmp);
}

// The name with "/" separators and "." components dropped; none when the
// name could lead out of the folder it is extracted into.
std::optional<std::string> safe_name(std::string name) {
  // Backslashes are turned first so that "..\x" is split, and refused, like "../x".
  for (auto& c : name)
    if (c == '\\') c = '/';
  // A colon anywhere is refused, which covers drive letters such as "C:". Refusing the empty name
  // here also lets the code below call name.back().
  if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos) return std::nullopt;
  std::string out;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string_view part(name.data() + start, end - start);
    if (part == "..") return std::nullopt;
    // Empty and "." parts vanish: "./tasks//assets/x" becomes "tasks/assets/x". A ".." is refused
    // even where it would stay inside, as in "a/../b".
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    start = end + 1;
  }
  // The trailing slash is kept because read_backup_zip knows folder entries by it.
  if (name.back() == '/') out += '/';
  return out;
}

bool is_symlink_entry(zip_t* z, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zl().file_get_external_attributes(z, index, 0, &opsys, &attributes) < 0) return false;
  // Entries made on Unix carry the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, whose
  // type bits 0xA000 mean a symbolic link. For other systems those bits have no such meaning.
  return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

Result<std::string> read_entry_text(zip_t* z, zip_uint64_t index, std::uint64_t size) {
  std::unique_ptr<zip_file_t, ZipFileCloser> f(zl().fopen_index(z, index, 0));
  if (!f) return err(damaged(zip_text(z)));
  // Kept in chunks as bytes arrive, then joined once: the size in the header
  // may be a lie, and a few bytes of archive must not reserve gigabytes; a
  // string grown by doubling would hold up to three times the text at once.
  constexpr size_t kChunk = 1 << 20;
  std::vector<std::string> chunks;
  std::vector<char> buffer(1 << 16);
  std::uint64_t read = 0;
  for (;;) {
    zip_int64_t n = zl().fread(f.get(), buffer.data(), buffer.size());
    if (n < 0) return err(damaged(zl().file_strerror(f.get())));
    if (n == 0) break;  // end reached: CRC checked
    auto bytes = static_cast<size_t>(n);
    // `read` never passes `size`, so the subtraction cannot wrap. The entry is refused as soon as
    // it yields more than its header declared.
    if (bytes > size - read) return err(texts::kBackupFormatInvalid);
    // A new chunk starts when the next piece would not fit, so no chunk outgrows its reserved 1
    // MiB and has to be moved.
    if (chunks.empty() || chunks.back().size() + bytes > kChunk) chunks.emplace_back().reserve(kChunk);
    chunks.back().append(buffer.data(), bytes);
    read += bytes;
  }
  // Too few bytes are refused as well: the text must match the declared size exactly.
  if (read != size) return err(texts::kBackupFormatInvalid);
  std::string text;
  text.reserve(static_cast<size_t>(read));
  for (auto& chunk : chunks) {
    text += chunk;
    // Swapping with an empty string releases the chunk's memory at once, where clear() would keep
    // its capacity until the loop ends.
    std::string().swap(chunk);
  }
  return text;
}

// Unpacks one entry under `root`. `budget` is shared by all entries of a run and shrinks by the
// bytes really unpacked, so many small entries count together.
Status extract_one(zip_t* z, const ArchiveEntry& entry, const fs::path& root, std::uint64_t& budget) {
  auto fail = [&](const std::string& why) { return err(fmt::format("{}: {}", entry.name, why)); };
  fs::path target = root / fs::path(entry.name);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) return fail(os_error_text(ec));
  // A folder inside the data folder may be a link leading elsewhere.
  if (!path_is_within(target.parent_path(), root)) return fail("outside the data folder");
  // The temporary file sits beside its target, which keeps the rename within one folder.
  fs::path part = target;
  part += ".part";
  std::unique_ptr<zip_file_t, ZipFileCloser> f(zl().fopen_index(z, entry.index, 0));
  if (!f) return err(damaged(fmt::format("{}: {}", entry.name, zip_text(z))));
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(part.c_str(), "wb"), &std::fclose);
  if (!out) return fail(os_error_text(errno));
  std::vector<char> buffer(1 << 16);
  Status status;
  for (;;) {
    zip_int64_t n = zl().fread(f.get(), buffer.data(), buffer.size());
    if (n < 0) {
      status = err(damaged(fmt::format("{}: {}", entry.name, zl().file_strerror(f.get()))));
      break;
    }
    if (n == 0) break;
    auto bytes = static_cast<std::uint64_t>(n);
    // Tested before the subtraction, since the unsigned budget would otherwise wrap to a huge
    // value.
    if (bytes > budget) {
      status = fail("the archive unpacks to more than the size allowed");
      break;
    }
    budget -= bytes;
    if (std::fwrite(buffer.data(), 1, bytes, out.get()) != bytes) {
      status = fail(os_error_text(errno));
      break;
    }
  }
  // fwrite may only have filled the stream's buffer, so a full disk can first show here. The
  // result of the fclose in out.reset() is not seen, and sync_file can only flush what has left
  // the buffer.
  if (status && std::fflush(out.get()) != 0) status = fail(os_error_text(errno));
  out.reset();
  // On disk before the rename: a power cut must not leave a named, empty file.
  if (status) {
    if (auto flushed = sync_file(part); !flushed) status = fail(flushed.error());
  }
  if (status) {
    fs::rename(part, target, ec);
    if (ec) status = fail(os_error_text(ec));
  }
  // Covers every failure after the file was opened, a failed rename included. The result of the
  // removal is ignored so that the first error is the one reported.
  if (!status) fs::remove(part, ec);
  return status;
}

}  // namespace

bool is_asset_entry_name(std::string_view name) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    parts.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  // Empty parts are kept by the split above, so a trailing slash or a deeper folder makes five
  // parts and is refused.
  if (parts.size() != 4 || (parts[0] != "tasks" && parts[0] != "inspiration") || parts[1] != "assets") return false;
  return is_uuid_text(parts[2]) && is_plain_component(parts[3]);
}

Status write_backup_zip(const fs::path& target, std::string_view document, const PackList& files) {
  // For a path ending in "/" the suffix would name a file ".tmp" inside that folder.
  if (!target.has_filename()) return err(texts::kInvalidPathName);
  fs::path tmp = target;
  tmp += ".tmp";
  Status written = write_archive(tmp, document, files);
  std::error_code ec;
  if (written) {
    fs::rename(tmp, target, ec);
    if (ec) written = err(os_error_text(ec));
  }
  if (!written) fs::remove(tmp, ec);
  return written;
}

Result<ArchiveContents> read_backup_zip(const fs::path& archive, const ArchiveLimits& limits) {
  VQ_TRY(archive_library_ready());
  int code = 0;
  ZipHandle z(zl().open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!z) {
    // These codes mean the file itself could not be opened or read, so the system's reason is
    // given; any other code is reported as a damaged archive.
    if (code == ZIP_ER_OPEN || code == ZIP_ER_NOENT || code == ZIP_ER_READ) return err(os_error_text(errno));
    return err(damaged(open_error_text(code)));
  }
  zip_int64_t count = zl().get_num_entries(z.get(), 0);
  if (count < 0) return err(damaged(zip_text(z.get())));
  if (static_cast<std::uint64_t>(count) > limits.max_entries) return err(texts::kTooManyBackupEntries);
  ArchiveContents contents;
  std::optional<ArchiveEntry> document;
  std::uint64_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    zl().stat_init(&st);
    if (zl().stat_index(z.get(), i, 0, &st) < 0) return err(damaged(zip_text(z.get())));
    std::string raw = st.name ? st.name : "";
    // The name and link checks run before entries are sorted out, so one bad name refuses the
    // whole archive even if that entry would have been ignored.
    auto name = safe_name(raw);
    if (!name) return err(fmt::format("{}：{}", texts::kUnsafeBackupPath, raw));
    if (is_symlink_entry(z.get(), i)) return err(fmt::format("{}：{}", texts::kBackupHasSymlink, raw));
    if (name->ends_with('/')) continue;
    total += st.size;
    // The entry's own size is tested too, because a huge declared size could wrap `total` back to
    // a small number. Ignored files count towards the total as well.
    if (st.size > limits.max_total_bytes || total > limits.max_total_bytes) return err(texts::kBackupTooLargeUnpacked);
    if (*name == kDocumentEntry) {
      document = ArchiveEntry{i, *name, st.size};
    } else if (name->starts_with("tasks/assets/") || name->starts_with("inspiration/assets/")) {
      if (!is_asset_entry_name(*name)) return err(fmt::format("{}：{}", texts::kUnsafeBackupPath, raw));
      contents.entries.push_back(ArchiveEntry{i, *name, st.size});
    }
  }
  if (!document) return err(texts::kBackupLacksDocument);
  // Checked against the declared size before reading; read_entry_text then holds the entry to that
  // size.
  if (document->size > limits.max_document_bytes) return err(kDocumentTooLargeText);
  auto text = read_entry_text(z.get(), document->index, document->size);
  if (!text) return text.take_error();
  contents.document = std::move(text).value();
  return contents;
}

Status extract_backup_entries(const fs::path& archive, const fs::path& root, const std::vector<ArchiveEntry>& entries,
                              const ArchiveLimits& limits) {
  VQ_TRY(archive_library_ready());
  int code = 0;
  ZipHandle z(zl().open(archive.c_str(), ZIP_RDONLY, &code));
  if (!z) return err(damaged(open_error_text(code)));
  std::uint64_t budget = limits.max_total_bytes;
  // Stops at the first failure and leaves the files already extracted under `root` for the caller
  // to deal with.
  for (const auto& entry : entries) VQ_TRY(extract_one(z.get(), entry, root, budget));
  return {};
}

}  // namespace vq
