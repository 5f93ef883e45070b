/*
 * Copies an image into a board's asset folder once the board, the iid, the file type, the
 * extension and the first bytes have all passed, in that order. The extension and signature checks
 * both use kSignatures, so a format is accepted only if it has a row there. The board store is
 * only read: no block is added for the new file.
 */
#include "inspiration/board_import.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <system_error>

#include "app/app.hpp"
#include "attachments/attachment_archive.hpp"
#include "attachments/attachment_helpers.hpp"
#include "attachments/attachment_texts.hpp"
#include "base/files.hpp"
#include "base/ids.hpp"
#include "inspiration/board_store.hpp"
#include "inspiration/idea_texts.hpp"

namespace vq {
namespace {

struct Signature {
  std::string_view ext;
  std::size_t need;  // bytes that must have been read
  bool (*matches)(std::string_view head);
};

// The size is checked first because substr throws when the offset lies past the end. "WEBP" at
// offset 8 needs 12 bytes.
bool at(std::string_view head, std::size_t offset, std::string_view magic) {
  return head.size() >= offset + magic.size() && head.substr(offset, magic.size()) == magic;
}

// An SVG has no magic number: XML text (a byte-order mark and white space
// allowed before it) that opens an <svg element within the bytes read.
bool looks_like_svg(std::string_view h) {
  if (h.starts_with("\xef\xbb\xbf")) h.remove_prefix(3);
  while (!h.empty() && (h.front() == ' ' || h.front() == '\t' || h.front() == '\r' || h.front() == '\n'))
    h.remove_prefix(1);
  // `<?xml version="1.0"?><svg>` passes; `note <svg>` fails, as its first character is not `<`.
  return h.starts_with("<") && h.find("<svg") != std::string_view::npos;
}

// The ico row states its length of 4, because a literal turned into a string_view without one ends
// at its first zero byte, and an empty magic would match any data.
constexpr std::array<Signature, 9> kSignatures{{
    {"png", 8, [](std::string_view h) { return at(h, 0, "\x89PNG\r\n\x1a\n"); }},
    {"jpg", 3, [](std::string_view h) { return at(h, 0, "\xff\xd8\xff"); }},
    {"jpeg", 3, [](std::string_view h) { return at(h, 0, "\xff\xd8\xff"); }},
    {"gif", 6, [](std::string_view h) { return at(h, 0, "GIF87a") || at(h, 0, "GIF89a"); }},
    {"webp", 12, [](std::string_view h) { return at(h, 0, "RIFF") && at(h, 8, "WEBP"); }},
    {"bmp", 2, [](std::string_view h) { return at(h, 0, "BM"); }},
    {"avif", 8, [](std::string_view h) { return at(h, 4, "ftyp"); }},
    {"svg", 4, looks_like_svg},
    {"ico", 4, [](std::string_view h) { return at(h, 0, std::string_view("\0\0\1\0", 4)); }},
}};

const Signature* signature_of(std::string_view ext) {
  for (const auto& s : kSignatures)
    if (s.ext == ext) return &s;
  return nullptr;
}

// One read of the file's first bytes: enough for every signature and for an
// SVG's prolog and comments before its <svg element.
std::optional<std::string> read_head(const fs::path& path) {
  // O_NONBLOCK keeps the open from hanging should the path have become a FIFO after the caller's
  // type check.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buf[4096];
  ssize_t n = ::read(fd, buf, sizeof buf);
  ::close(fd);
  // An empty file is no error here: it gives an empty head, which then falls short of every row's
  // `need`.
  if (n < 0) return std::nullopt;
  return std::string(buf, static_cast<size_t>(n));
}

}  // namespace

bool has_image_signature(std::string_view ext, std::string_view head) {
  const Signature* s = signature_of(ext);
  return s && head.size() >= s->need && s->matches(head);
}

Result<std::string> import_board_asset(App& app, std::string_view iid, std::string_view src_path) {
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return dir.take_error();
  {
    // Held for the lookup only, so a long copy does not keep other board commands waiting.
    std::lock_guard lock(board_store_lock());
    auto store = load_inspiration_store(dir.value());
    if (!find_board(store, iid)) return err(texts::kIdeaNotFound);
  }
  // The iid names one folder inside assets, nothing else.
  if (!is_plain_component(iid)) return err(texts::kIdeaNotFound);
  fs::path source{std::string(src_path)};
  std::error_code ec;
  // status follows symbolic links, so a link to a regular file is accepted.
  auto status = fs::status(source, ec);
  if (ec || !fs::exists(status)) return err(texts::kSourceFileMissing);
  if (!fs::is_regular_file(status)) return err(texts::kSourceNotAFile);
  std::string ext = lowercase_extension(source);
  if (!signature_of(ext)) return err(texts::kOnlyImageFiles);
  auto head = read_head(source);
  if (!head || !has_image_signature(ext, *head)) return err(texts::kNotAnImage);

  fs::path folder = dir.value() / "assets" / std::string(iid);
  fs::create_directories(folder, ec);
  if (ec) return err(os_error_text(ec));
  // The new UUID keeps two imports of equally named files apart.
  fs::path target = folder / fmt::format("{}.{}", new_uuid(), ext);
  auto copied = copy_regular_file(source, target, kMaxAttachmentBytes);
  if (!copied) return copied.take_error();
  // Too large is reported as a successful result with its own value, so the error check above does
  // not catch it.
  if (copied.value() == CopyEnd::TooLarge) return err(texts::kFileTooLargeToAdd);
  return path_text(target);
}

}  // namespace vq
