#include "platform/parcel_deflate.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

namespace vq::platform {
namespace {

// Below this a stretch is not worth a thread of its own.
constexpr std::size_t kLeastStretch = std::size_t{1} << 20;
// The fastest level: the text is highly redundant JSON, and the time spent
// compressing is on the way to the page.
constexpr int kLevel = 1;

std::optional<std::string> deflate_stretch(std::string_view in, bool last) {
  GZlibCompressor* compressor = g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_RAW, kLevel);
  const auto flags = last ? G_CONVERTER_INPUT_AT_END : G_CONVERTER_FLUSH;
  // Left unwritten until the compressor writes it: only what it fills is
  // ever touched.
  std::size_t room = in.size() / 8 + 4096;
  auto out = std::make_unique_for_overwrite<char[]>(room);
  std::size_t read = 0, written = 0;
  auto grow = [&] {
    auto more = std::make_unique_for_overwrite<char[]>(room * 2);
    std::copy_n(out.get(), written, more.get());
    out = std::move(more);
    room *= 2;
  };
  std::optional<std::string> result;
  for (;;) {
    gsize r = 0, w = 0;
    GError* error = nullptr;
    GConverterResult step = g_converter_convert(G_CONVERTER(compressor), in.data() + read, in.size() - read,
                                                out.get() + written, room - written, flags, &r, &w, &error);
    read += r;
    written += w;
    if (step == G_CONVERTER_ERROR) {
      const bool full = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NO_SPACE);
      g_error_free(error);
      if (!full) break;
      grow();
      continue;
    }
    // A flush is whole once the compressor stopped short of the room it had.
    if (step == G_CONVERTER_FINISHED || (!last && read == in.size() && written < room)) {
      result.emplace(out.get(), written);
      break;
    }
    if (written == room) grow();
  }
  g_object_unref(compressor);
  return result;
}

}  // namespace

std::vector<std::string> deflate_in_stretches(std::string_view text, unsigned threads) {
  const std::size_t count = std::clamp<std::size_t>(text.size() / kLeastStretch, 1, std::max(1u, threads));
  const std::size_t each = (text.size() + count - 1) / count;
  std::vector<std::optional<std::string>> made(count);
  auto make = [&](std::size_t i) {
    const std::size_t from = std::min(text.size(), i * each);
    made[i] = deflate_stretch(text.substr(from, each), i + 1 == count);
  };
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < count; ++i) helpers.emplace_back(make, i);
  make(0);
  for (auto& t : helpers) t.join();
  std::vector<std::string> out;
  out.reserve(count);
  for (auto& m : made) {
    if (!m) return {};
    out.push_back(std::move(*m));
  }
  return out;
}

}  // namespace vq::platform
