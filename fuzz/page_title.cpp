// A fetched web page as the link title and the preview image read it: its
// title, its og:image address resolved against the page address, and the
// image's content type. The first line is the page's own address.
#include "base/page_title.hpp"

#include "base/http_fetch.hpp"
#include "fuzz_support.hpp"
#include "inspiration/link_preview.hpp"

using namespace vq;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto text = fuzz::as_text(data, size);
  auto line_end = text.find('\n');
  std::string_view page_url =
      line_end == std::string_view::npos ? "https://example.org/a/b.html" : text.substr(0, line_end);
  std::string_view page = line_end == std::string_view::npos ? text : text.substr(line_end + 1);

  if (auto title = title_of_page(page)) fuzz::require(title->size() <= 200 * 4, "title is at most 200 characters");
  if (auto address = find_preview_image_address(page)) {
    static_cast<void>(resolve_preview_address(page_url, *address));
    static_cast<void>(is_http_url(*address));
  }
  static_cast<void>(preview_image_extension(page.substr(0, 64)));
  static_cast<void>(clean_title_text(page));
  return 0;
}
