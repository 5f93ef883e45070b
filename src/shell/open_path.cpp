/*
 * Checks raw text step by step and hands what passes to the desktop. Both resolve functions run
 * resolve_target with their own TargetRules row: trimming, limits, file link decoding, web
 * schemes, then an absolute path that checked_local_path resolves and judges. The open functions
 * pass the result to open_resolved, which picks open_url or open_file by its kind. existing_path
 * and names_directory stand apart: they only look at the file system.
 */
#include "shell/open_path.hpp"

#include <fmt/format.h>

#include <system_error>

#include "base/ascii_text.hpp"
#include "base/text_trim.hpp"
#include "base/utf8.hpp"
#include "shell/shell_texts.hpp"

namespace vq {
namespace {

namespace fs = std::filesystem;

bool has_control_char(std::string_view text) {
  for (char32_t c : decode_utf8_lossy(text))
    if (is_control_char(c)) return true;
  return false;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in one pass, so "%2520" becomes "%20" and no further. For "%20" the digits give 2 * 16 +
// 0 = 32, a space. A "%" without two hex digits after it, as in "%4" or "%zz", is copied as it
// stands.
std::string percent_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Bytes that aren't valid UTF-8 are replaced by the lossy decoding, so encoding again gives a
// different text.
bool is_valid_utf8(std::string_view text) { return encode_utf8(decode_utf8_lossy(text)) == text; }

// "file:///home/a/b%20c.txt" → "/home/a/b c.txt".
Result<std::string> file_link_path(std::string_view link) {
  std::string path = percent_decode(link.substr(7));
  // A decoded NUL or line break would name some other file than the one shown.
  if (path.empty() || !is_valid_utf8(path) || has_control_char(path)) return err(texts::kInvalidFileLink);
  return path;
}

bool is_program_file(const fs::path& path, fs::perms mode) {
  constexpr auto kExec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  if ((mode & kExec) != fs::perms::none) return true;
  return ascii_lowercase(path.extension().string()) == ".desktop";
}

Result<fs::path> checked_local_path(const std::string& text, const char* missing) {
  std::error_code ec;
  // Links are followed first, so the checks and the returned path concern the real file: a link
  // a.txt to an executable is refused.
  fs::path resolved = fs::canonical(fs::path(text), ec);
  if (ec) return err(missing);
  auto status = fs::status(resolved, ec);
  if (ec) return err(missing);
  // Folders return before the program check, because their execute bits mean permission to enter
  // and would get them refused.
  if (fs::is_directory(status)) return resolved;
  if (!fs::is_regular_file(status)) return err(texts::kOnlyFilesOrFolders);
  if (is_program_file(resolved, status.permissions())) return err(texts::kProgramFilesRefused);
  return resolved;
}

struct TargetRules {
  std::size_t max_bytes;
  const char* invalid;  // empty, too long, a control character
  bool file_links;      // "file://" links are read as the path they name
  const char* missing;  // a local path that does not exist
};

constexpr TargetRules kOpenPathRules{500, texts::kInvalidLink, true, texts::kFileOrFolderMissing};
constexpr TargetRules kIdeaTargetRules{2048, texts::kInvalidTarget, false, texts::kFileGoneOrMoved};

Result<OpenTarget> resolve_target(std::string_view raw, const TargetRules& rules) {
  std::string text(trim_view(raw));
  // The limit counts bytes of the trimmed text, before percent decoding.
  if (text.empty() || text.size() > rules.max_bytes || has_control_char(text)) return err(rules.invalid);
  if (rules.file_links && starts_with_ascii_ci(text, "file://")) {
    auto path = file_link_path(text);
    if (!path) return path.take_error();
    text = std::move(path).value();
  }
  if (starts_with_ascii_ci(text, "http://") || starts_with_ascii_ci(text, "https://")) {
    // The desktop matches handlers by the lower-case scheme.
    for (std::size_t i = 0; text[i] != ':'; ++i) text[i] = ascii_lower(text[i]);
    return OpenTarget{OpenTarget::Kind::WebLink, text, {}};
  }
  // Local paths here are absolute; a bare name would depend on where the
  // program happened to be started.
  if (text.size() < 2 || text[0] != '/') return err(texts::kOnlyLinksOrPaths);
  auto path = checked_local_path(text, rules.missing);
  if (!path) return path.take_error();
  return OpenTarget{OpenTarget::Kind::Path, {}, std::move(path).value()};
}

Status open_resolved(platform::Desktop& desktop, Result<OpenTarget> target) {
  if (!target) return target.take_error();
  auto opened =
      target->kind == OpenTarget::Kind::WebLink ? desktop.open_url(target->url) : desktop.open_file(target->path);
  if (!opened) return err(fmt::format("{}（{}）", texts::kSystemCannotOpen, opened.error()));
  return {};
}

}  // namespace

Result<OpenTarget> resolve_open_target(std::string_view raw) { return resolve_target(raw, kOpenPathRules); }

Result<OpenTarget> resolve_idea_target(std::string_view raw) { return resolve_target(raw, kIdeaTargetRules); }

Status open_path(platform::Desktop& desktop, std::string_view raw) {
  return open_resolved(desktop, resolve_open_target(raw));
}

Status open_idea_target(platform::Desktop& desktop, std::string_view raw) {
  return open_resolved(desktop, resolve_idea_target(raw));
}

// Returns the trimmed path as given, with links unresolved; an error during the lookup counts as
// missing.
Result<fs::path> existing_path(std::string_view raw) {
  std::string text(trim_view(raw));
  if (text.empty() || has_control_char(text) || text[0] != '/') return err(texts::kInvalidFilePath);
  std::error_code ec;
  if (!fs::exists(fs::path(text), ec)) return err(texts::kFileGoneOrMoved);
  return fs::path(text);
}

bool names_directory(std::string_view raw) {
  std::string text(trim_view(raw));
  std::error_code ec;
  return !text.empty() && text[0] == '/' && fs::is_directory(text, ec);
}

}  // namespace vq
