// Sound through PulseAudio's simple API (PipeWire serves it too). Each sound
// plays on a short-lived thread of its own, so the caller never waits.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "base/log.hpp"
#include "platform/gtk/gtk_shell_impl.hpp"

namespace vq::platform::gtk {
namespace {

struct Pcm {
  pa_sample_spec sample_spec;
  std::span<const std::uint8_t> samples;
};

std::uint32_t le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The "fmt " and "data" chunks of a 16-bit PCM RIFF image.
std::optional<Pcm> read_pcm(std::span<const std::uint8_t> wav) {
  if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  std::optional<pa_sample_spec> sample_spec;
  size_t pos = 12;
  while (pos + 8 <= wav.size()) {
    const std::uint8_t* chunk = wav.data() + pos;
    std::uint32_t size = le32(chunk + 4);
    if (size > wav.size() - pos - 8) return std::nullopt;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      if (le16(chunk + 8) != 1 || le16(chunk + 22) != 16) return std::nullopt;  // PCM, 16 bit only
      sample_spec = pa_sample_spec{PA_SAMPLE_S16LE, le32(chunk + 12), static_cast<std::uint8_t>(le16(chunk + 10))};
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!sample_spec || !pa_sample_spec_valid(&*sample_spec)) return std::nullopt;
      return Pcm{*sample_spec, wav.subspan(pos + 8, size)};
    }
    pos += 8 + size + (size & 1);
  }
  return std::nullopt;
}

void play_blocking(Pcm pcm) {
  int error = 0;
  pa_simple* stream = pa_simple_new(nullptr, "Velquist", PA_STREAM_PLAYBACK, nullptr, "reminder", &pcm.sample_spec,
                                    nullptr, nullptr, &error);
  if (!stream) {
    // Said once: a machine without a sound server stays silent, not noisy.
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) log_line(fmt::format("[sound] no sound server: {}", pa_strerror(error)));
    return;
  }
  if (pa_simple_write(stream, pcm.samples.data(), pcm.samples.size(), &error) == 0) pa_simple_drain(stream, &error);
  pa_simple_free(stream);
}

}  // namespace

void GtkShell::play_wav(std::span<const std::uint8_t> wav) {
  auto pcm = read_pcm(wav);
  if (!pcm) {
    log_line("[sound] not a 16-bit PCM WAV image");
    return;
  }
  std::thread(play_blocking, *pcm).detach();
}

}  // namespace vq::platform::gtk
