/*
 * Finds the picture a web page names for itself and downloads it. fetch_preview_image drives the
 * rest: the page text goes through the tag search, the address found there is made absolute
 * against the page's own, and the image fetched from it is checked for type and size. The first
 * step that fails ends the run with its own error text. No state is kept between calls.
 */
#include "inspiration/link_preview.hpp"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "base/http_fetch.hpp"
#include "base/page_title.hpp"
#include "base/text_trim.hpp"
#include "inspiration/idea_texts.hpp"

namespace vq {
namespace {

constexpr std::string_view kNoPreview = texts::kPageHasNoPreview;

// Tested against lowercased text, so capitals need no case here.
bool continues_name(char c) {
  return c == ':' || c == '_' || c == '-' || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The first occurrence of `key` that is the whole property name.
std::optional<std::size_t> find_key(std::string_view lower, std::string_view key) {
  // For "og:image:width" the character after "og:image" is ':', so the search goes on one position
  // further. A key at the very end of the text counts as whole.
  for (auto at = lower.find(key); at != std::string_view::npos; at = lower.find(key, at + 1)) {
    auto after = at + key.size();
    if (after < lower.size() && continues_name(lower[after])) continue;
    return at;
  }
  return std::nullopt;
}

// The content of the key's tag; `stop` when no tag closes after it.
std::optional<std::string> key_content(std::string_view lower, std::string_view page, std::string_view key,
                                       bool& stop) {
  auto at = find_key(lower, key);
  if (!at) return std::nullopt;
  // The content attribute may stand before the property name, so the tag is read from its start,
  // not from the key.
  auto start = last_meta_tag_start(lower, *at).value_or(*at);
  auto end = lower.find('>', *at);
  if (end == std::string_view::npos) {
    stop = true;
    return std::nullopt;
  }
  auto value = meta_content_attr(lower, page, start, end);
  if (!value) return std::nullopt;
  auto trimmed = trim_text(*value);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

}  // namespace

std::optional<std::string> find_preview_image_address(std::string_view page) {
  std::string lower = ascii_lowercase(page);
  bool stop = false;
  // An og:image tag with missing or blank content falls through to twitter:image, but a tag that
  // never closes ends the search.
  for (std::string_view key : {"og:image", "twitter:image"}) {
    if (auto value = key_content(lower, page, key, stop)) return value;
    if (stop) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> resolve_preview_address(std::string_view page_url, std::string_view address) {
  std::string_view page = trim_view(page_url);
  if (starts_with_ascii_ci(address, "http://") || starts_with_ascii_ci(address, "https://"))
    return std::string(address);
  auto scheme_end = page.find("://");
  if (address.starts_with("//")) {
    if (scheme_end == std::string_view::npos) return std::nullopt;
    return fmt::format("{}://{}", page.substr(0, scheme_end), address.substr(2));
  }
  if (scheme_end == std::string_view::npos) return std::nullopt;
  // The 3 skips "://", so the slash found is the one that begins the path.
  auto path_start = page.find('/', scheme_end + 3);
  std::string_view origin = page.substr(0, path_start);
  if (address.starts_with("/")) return fmt::format("{}{}", origin, address);
  std::string_view base = origin;
  if (path_start != std::string_view::npos) base = page.substr(0, page.rfind('/'));
  return fmt::format("{}/{}", base, address);
}

std::optional<std::string> preview_image_extension(std::string_view content_type) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kTypes{{
      {"image/png", "png"},
      {"image/gif", "gif"},
      {"image/bmp", "bmp"},
      {"image/jpg", "jpg"},
      {"image/jpeg", "jpg"},
      {"image/pjpeg", "jpg"},
      {"image/webp", "webp"},
      {"image/svg+xml", "svg"},
  }};
  std::string type = ascii_lowercase(content_type.substr(0, content_type.find(';')));
  for (const auto& [name, ext] : kTypes)
    if (type == name) return std::string(ext);
  return std::nullopt;
}

Result<PreviewImage> fetch_preview_image(std::string_view page_url) {
  auto page = fetch_page_html(page_url);
  if (!page) return page.take_error();
  auto address = find_preview_image_address(page.value());
  if (!address) return err(std::string(kNoPreview));
  auto resolved = resolve_preview_address(page_url, *address);
  if (!resolved || !is_http_url(*resolved)) return err(texts::kInvalidPreviewAddress);
  // One byte past the cap tells a body that is too long from one that fits.
  auto got = http_get(*resolved, kMaxPreviewImageBytes + 1);
  switch (got.failure) {
    case HttpGetResult::Failure::Request:
      return err(fmt::format("{}: {}", texts::kImageRequestFailed, got.error));
    case HttpGetResult::Failure::Read:
      return err(fmt::format("{}: {}", texts::kImageReadFailed, got.error));
    case HttpGetResult::Failure::None:
      break;
  }
  // Only a fetch without failure gets past the switch, so the response can be read from here on.
  auto ext = preview_image_extension(got.response->content_type);
  if (!ext) return err(texts::kUnsupportedImageType);
  auto& body = got.response->body;
  // A body of exactly 5242880 bytes passes the size test, one of 5242881 does not.
  if (body.empty() || got.response->truncated || body.size() > kMaxPreviewImageBytes)
    return err(texts::kBadPreviewData);
  return PreviewImage{std::move(body), *ext};
}

}  // namespace vq
