#pragma once
// The preview image of a web link: the page's og:image (else its
// twitter:image), resolved against the page address and downloaded through
// the guarded fetch (public addresses only, every hop), at most 5 MiB of an
// image type we know. Plain substring searches, as for page titles.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vq {

inline constexpr std::size_t kMaxPreviewImageBytes = 5242880;

// The address named by the first og:image (else twitter:image) meta tag,
// trimmed. A longer property that contains the key (og:image:width,
// og:image:alt) is not the image and is passed over.
std::optional<std::string> find_preview_image_address(std::string_view page);

// "img/x.png" against "https://site/a/b/page.html" gives
// "https://site/a/b/img/x.png"; "/x", "//cdn/x" and absolute addresses as a
// browser would, without normalising dot segments. None when the page
// address has no "://".
std::optional<std::string> resolve_preview_address(std::string_view page_url, std::string_view address);

// "png" for "image/png; charset=x"; none for a type we do not store.
std::optional<std::string> preview_image_extension(std::string_view content_type);

struct PreviewImage {
  std::string bytes;
  std::string ext;
};

// Fetches the page and its preview image. The errors say why there is
// none: the page's own ("仅支持 http(s) 链接", "请求失败: {}", ...),
// "页面未提供预览图", "预览图地址无效", "图片请求失败: {}",
// "读取图片失败: {}", "不支持的图片类型", "预览图数据异常" (empty or over 5 MiB).
Result<PreviewImage> fetch_preview_image(std::string_view page_url);

}  // namespace vq
