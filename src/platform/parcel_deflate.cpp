#include "platform/parcel_deflate.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

#include "platform/ascii_json.hpp"

namespace vq::platform {
namespace {

// Below this a stretch is not worth a thread of its own.
constexpr std::size_t kLeastStretch = std::size_t{1} << 20;
// Escaped a block at a time, so the ASCII text is never whole in memory.
constexpr std::size_t kBlock = std::size_t{1} << 18;
// The fastest level: the text is highly redundant JSON, and the time spent
// compressing is on the way to the page.
constexpr int kLevel = 1;

class Deflater {
 public:
  explicit Deflater(std::size_t expected) : room_(expected / 8 + 4096) {}
  ~Deflater() { g_object_unref(compressor_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // Compresses `in`, the last of the stream when `last`. False when it fails.
  bool feed(std::string_view in, bool last) {
    const auto flags = last ? G_CONVERTER_INPUT_AT_END : G_CONVERTER_NO_FLAGS;
    std::size_t read = 0;
    for (;;) {
      if (written_ == room_) grow();
      gsize r = 0, w = 0;
      GError* error = nullptr;
      const GConverterResult step = g_converter_convert(G_CONVERTER(compressor_), in.data() + read, in.size() - read,
                                                        out_.get() + written_, room_ - written_, flags, &r, &w, &error);
      read += r;
      written_ += w;
      if (step == G_CONVERTER_ERROR) {
        g_error_free(error);
        return false;
      }
      if (step == G_CONVERTER_FINISHED || (!last && read == in.size())) return true;
    }
  }

  std::string take() const { return {out_.get(), written_}; }

 private:
  void grow() {
    // Left unwritten until the compressor writes it: only what it fills is
    // ever touched.
    auto more = std::make_unique_for_overwrite<char[]>(room_ * 2);
    std::copy_n(out_.get(), written_, more.get());
    out_ = std::move(more);
    room_ *= 2;
  }

  GZlibCompressor* compressor_ = g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_RAW, kLevel);
  std::size_t room_;
  std::size_t written_ = 0;
  std::unique_ptr<char[]> out_ = std::make_unique_for_overwrite<char[]>(room_);
};

std::optional<std::string> deflate_stretch(std::string_view in) {
  Deflater deflater(in.size());
  std::string ascii;
  std::size_t at = 0;
  for (;;) {
    const std::size_t next = character_start(in, std::min(in.size(), at + kBlock));
    ascii.clear();
    append_ascii_json(in.substr(at, next - at), ascii);
    at = next;
    if (!deflater.feed(ascii, at == in.size())) return std::nullopt;
    if (at == in.size()) return deflater.take();
  }
}

}  // namespace

std::vector<std::string> deflate_json_in_stretches(std::string_view json, unsigned threads) {
  const std::size_t count = std::clamp<std::size_t>(json.size() / kLeastStretch, 1, std::max(1u, threads));
  const std::size_t each = (json.size() + count - 1) / count;
  // Each stretch starts on a character of its own.
  auto start = [&](std::size_t i) { return character_start(json, std::min(json.size(), i * each)); };
  std::vector<std::optional<std::string>> made(count);
  auto make = [&](std::size_t i) {
    const std::size_t from = start(i);
    made[i] = deflate_stretch(json.substr(from, start(i + 1) - from));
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
