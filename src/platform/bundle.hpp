#pragma once
// The built pages compiled into the program: one entry per file of web/dist,
// Brotli-compressed where that made it smaller.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vq::platform {

struct BundleFile {
  std::string_view path;  // "/index.html", "/assets/index-3f2a.js"
  std::string_view mime;
  const unsigned char* data;
  std::size_t stored_size;
  std::size_t size;  // after decompression
  bool brotli;
};

const BundleFile* find_bundle_file(std::span<const BundleFile> files, std::string_view path);
// The file's bytes, decompressed.
Result<std::string> bundle_file_bytes(const BundleFile& file);

// True when this build can compress/decompress (libbrotli was found).
bool bundle_brotli_available();
// Quality 11, large window; empty result when compression is unavailable.
std::string brotli_compress(std::string_view bytes);

}  // namespace vq::platform
