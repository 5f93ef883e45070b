/*
 * Maps a file name to a content type: the directory part is cut off, the text after the last dot
 * is lowered and looked up in a fixed table, and a name that finds no match gets the generic
 * binary type.
 */
#include "platform/mime.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace vq::platform {

std::string_view mime_type_for(std::string_view file_name) {
  // The size must equal the number of rows. A larger one would add pairs of empty strings, and a
  // name ending in a dot would match them and get an empty type.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 34> kTypes{{
      {"html", "text/html"},        {"htm", "text/html"},       {"js", "text/javascript"},
      {"mjs", "text/javascript"},   {"css", "text/css"},        {"json", "application/json"},
      {"map", "application/json"},  {"txt", "text/plain"},      {"md", "text/plain"},
      {"svg", "image/svg+xml"},     {"png", "image/png"},       {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},       {"gif", "image/gif"},       {"webp", "image/webp"},
      {"avif", "image/avif"},       {"bmp", "image/bmp"},       {"ico", "image/x-icon"},
      {"tif", "image/tiff"},        {"tiff", "image/tiff"},     {"woff", "font/woff"},
      {"woff2", "font/woff2"},      {"ttf", "font/ttf"},        {"otf", "font/otf"},
      {"wasm", "application/wasm"}, {"pdf", "application/pdf"}, {"mp3", "audio/mpeg"},
      {"wav", "audio/wav"},         {"ogg", "audio/ogg"},       {"m4a", "audio/mp4"},
      {"mp4", "video/mp4"},         {"webm", "video/webm"},     {"mov", "video/quicktime"},
      {"zip", "application/zip"},
  }};
  // Cut before the dot is sought, so a dot in a directory name is not taken for an extension:
  // "v1.2/README" has none.
  auto slash = file_name.find_last_of('/');
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  auto dot = file_name.find_last_of('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  std::string ext(file_name.substr(dot + 1));
  // The unsigned char parameter keeps tolower defined for bytes above 127.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& [e, type] : kTypes)
    if (e == ext) return type;
  return "application/octet-stream";
}

}  // namespace vq::platform
