/*
 * Checks pasted data and settles the extension it is stored under, handing back both together or
 * an error. The extension is judged last, once the decoded bytes have passed the empty and size
 * checks.
 */
#include "attachments/owner_files.hpp"

#include "attachments/attachment_helpers.hpp"
#include "base/ascii_text.hpp"
#include "base/files.hpp"
#include "base/ids.hpp"

namespace vq {
namespace {

// Uppercase letters are refused too, so callers lowercase first.
bool is_short_alnum(std::string_view ext) {
  if (ext.empty() || ext.size() > 8) return false;
  for (char c : ext)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

std::string blob_kind(std::string_view ext) {
  // The "x." prefix supplies the dot that the extension lookup needs; a bare "png" would count as
  // having no extension.
  return is_image_path(fs::path("x." + std::string(ext))) ? "image" : "file";
}

std::optional<std::string> blob_extension(std::string_view ext, std::string_view name) {
  std::string lower = ascii_lowercase(ext);
  if (lower == "bin") {
    // A pasted document whose type the page did not know keeps its own extension.
    std::string own = lowercase_extension(fs::path(std::string(name)));
    // With "bin", "report.PDF" gives "pdf"; "notes" has no extension, so "bin" itself goes on to
    // the check below and is kept.
    if (is_short_alnum(own)) return own;
  }
  if (!is_short_alnum(lower)) return std::nullopt;
  return lower;
}

Result<DecodedBlob> decode_blob(std::string_view data_base64, std::string_view ext, std::string_view name) {
  auto data = base64_decode(data_base64);
  if (!data) return err(fmt::format("{}: invalid Base64 (length, symbol or padding)", texts::kImageDecodeFailed));
  if (data->empty()) return err(texts::kFileDataEmpty);
  if (data->size() > kMaxAttachmentBytes) return err(texts::kFileTooLargeToAdd);
  auto stored_ext = blob_extension(ext, name);
  if (!stored_ext) return err(texts::kUnsupportedExtension);
  return DecodedBlob{std::move(*data), std::move(*stored_ext)};
}

}  // namespace vq
