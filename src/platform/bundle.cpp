/*
 * Finds files embedded in the program by exact path and returns their bytes, unpacking Brotli
 * entries in one call. Without VQ_HAVE_BROTLI, uncompressed entries still work, compressed ones
 * give an error and brotli_compress returns an empty string.
 */
#include "platform/bundle.hpp"

#ifdef VQ_HAVE_BROTLI
#include <brotli/decode.h>
#include <brotli/encode.h>
#endif

namespace vq::platform {

// The result points into the caller's table, so it is valid as long as that table is.
const BundleFile* find_bundle_file(std::span<const BundleFile> files, std::string_view path) {
  for (const auto& f : files)
    if (f.path == path) return &f;
  return nullptr;
}

bool bundle_brotli_available() {
#ifdef VQ_HAVE_BROTLI
  return true;
#else
  return false;
#endif
}

Result<std::string> bundle_file_bytes(const BundleFile& file) {
  if (!file.brotli) return std::string(reinterpret_cast<const char*>(file.data), file.stored_size);
#ifdef VQ_HAVE_BROTLI
  std::string out(file.size, '\0');
  // Passed in as the capacity of out and set to the bytes written; a shorter result than the table
  // records counts as damage.
  size_t decoded = out.size();
  auto r = BrotliDecoderDecompress(file.stored_size, file.data, &decoded, reinterpret_cast<uint8_t*>(out.data()));
  if (r != BROTLI_DECODER_RESULT_SUCCESS || decoded != file.size)
    return err(std::string("embedded file damaged: ") + std::string(file.path));
  return out;
#else
  return err(std::string("embedded file is compressed, but this build has no Brotli: ") + std::string(file.path));
#endif
}

std::string brotli_compress(std::string_view bytes) {
#ifdef VQ_HAVE_BROTLI
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  // Capacity on entry, compressed length afterwards, so the resize below cuts off the unused tail.
  size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data())))
    return {};
  out.resize(size);
  return out;
#else
  (void)bytes;
  return {};
#endif
}

}  // namespace vq::platform
