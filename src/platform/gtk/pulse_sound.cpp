// Sound through PulseAudio's simple API (PipeWire serves it too). Each sound
// plays on a short-lived thread of its own, so the caller never waits. The
// library and the codecs it pulls in are loaded at the first sound, not at
// start: most sessions never play one.
#include <dlfcn.h>
#include <fmt/format.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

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
      // What the sound server takes (pa_sample_spec_valid, without the library).
      if (!sample_spec || sample_spec->rate == 0 || sample_spec->rate > PA_RATE_MAX || sample_spec->channels == 0 ||
          sample_spec->channels > PA_CHANNELS_MAX)
        return std::nullopt;
      return Pcm{*sample_spec, wav.subspan(pos + 8, size)};
    }
    pos += 8 + size + (size & 1);
  }
  return std::nullopt;
}

struct Pulse {
  decltype(&pa_simple_new) open;
  decltype(&pa_simple_write) write;
  decltype(&pa_simple_drain) drain;
  decltype(&pa_simple_free) free;
  decltype(&pa_strerror) error_text;
};

// Loaded once, kept for the life of the program; null where it is missing.
const Pulse* pulse() {
  static std::once_flag once;
  static std::optional<Pulse> loaded;
  std::call_once(once, [] {
    void* lib = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      log_line(fmt::format("[sound] no sound library: {}", dlerror()));
      return;
    }
    auto get = [lib](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      return fn != nullptr;
    };
    Pulse p{};
    if (get(p.open, "pa_simple_new") && get(p.write, "pa_simple_write") && get(p.drain, "pa_simple_drain") &&
        get(p.free, "pa_simple_free") && get(p.error_text, "pa_strerror"))
      loaded = p;
    else
      log_line("[sound] the sound library lacks the simple API");
  });
  return loaded ? &*loaded : nullptr;
}

void play_blocking(Pcm pcm) {
  const Pulse* pa = pulse();
  if (!pa) return;
  int error = 0;
  pa_simple* stream = pa->open(nullptr, "Velquist", PA_STREAM_PLAYBACK, nullptr, "reminder", &pcm.sample_spec, nullptr,
                               nullptr, &error);
  if (!stream) {
    // Said once: a machine without a sound server stays silent, not noisy.
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) log_line(fmt::format("[sound] no sound server: {}", pa->error_text(error)));
    return;
  }
  if (pa->write(stream, pcm.samples.data(), pcm.samples.size(), &error) == 0) pa->drain(stream, &error);
  pa->free(stream);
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
