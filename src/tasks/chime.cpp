/*
 * Synthesises two notes into a float buffer, scales the mix to a fixed peak and writes it out as a
 * WAV image. Notes are added onto what the buffer already holds, so they may overlap.
 * make_chime_wav does all this work on each call, while build_chime_wav does it once and then
 * returns the same bytes.
 */
#include "tasks/chime.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vq {
namespace {

constexpr int kRate = 44100;
// Has to cover the end of each note, as add_note does no bounds check: the second ends at 9702 +
// 46305 = 56007, leaving 882 silent samples.
constexpr int kSamples = 56889;  // 1.29 s
constexpr double kAttackSeconds = 0.015;
constexpr double kDecay = 3.2;
constexpr double kPartialRatio = 2.76;
constexpr double kPartialWeight = 0.14;
constexpr float kPeak = 0.89f;

// first and length count samples, duration is in seconds, and the two lengths must agree: 24255 /
// 44100 = 0.55.
struct Note {
  int first;
  int length;
  double duration;
  double frequency;
  float gain;
};

constexpr Note kNotes[] = {
    {0, 24255, 0.55, 1318.51, 0.42f},   // E6
    {9702, 46305, 1.05, 1046.5, 0.5f},  // C6, 0.22 s later
};

void add_note(std::vector<float>& buffer, const Note& n) {
  const double w1 = 2.0 * std::numbers::pi * n.frequency;
  const double w2 = 2.0 * std::numbers::pi * (kPartialRatio * n.frequency);
  for (int k = 0; k < n.length; ++k) {
    const double t = static_cast<double>(k) / kRate;
    const float tone = static_cast<float>(std::sin(w1 * t) + kPartialWeight * std::sin(w2 * t));
    // Rises in a straight line from 0 to 1 over the first 15 ms, about 661 samples, then stays at
    // 1.
    const double attack = std::min(t / kAttackSeconds, 1.0);
    // The decay is relative to the note's own duration, so a short and a long note both fade to
    // exp(-3.2), about 4 %, at their end.
    const double envelope = std::exp(-kDecay * t / n.duration);
    const float shape = static_cast<float>(envelope * attack);
    buffer[n.first + k] += shape * tone * n.gain;
  }
}

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}

void put_tag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<std::uint8_t> make_chime_wav() {
  std::vector<float> buffer(kSamples, 0.0f);
  for (const auto& n : kNotes) add_note(buffer, n);

  float peak = 0.0f;
  for (float s : buffer)
    if (!std::isnan(s)) peak = std::max(peak, std::fabs(s));
  // A silent buffer has peak 0 and skips the scaling, which would divide by zero.
  if (peak > 0.0f) {
    const float scale = kPeak / peak;
    for (float& s : buffer) s *= scale;
  }

  const std::uint32_t data_size = 2u * kSamples;
  std::vector<std::uint8_t> wav;
  wav.reserve(44 + data_size);
  put_tag(wav, "RIFF");
  // The RIFF size leaves out the 8 bytes of the tag and of this field: 44 - 8 = 36 header bytes
  // plus the samples.
  put_u32(wav, 36 + data_size);
  put_tag(wav, "WAVE");
  put_tag(wav, "fmt ");
  put_u32(wav, 16);
  put_u16(wav, 1);  // PCM
  put_u16(wav, 1);  // mono
  put_u32(wav, kRate);
  put_u32(wav, kRate * 2);
  put_u16(wav, 2);
  put_u16(wav, 16);
  put_tag(wav, "data");
  put_u32(wav, data_size);
  for (float s : buffer) {
    float v = std::clamp(s, -1.0f, 1.0f) * 32767.0f;
    v = std::clamp(v, -32768.0f, 32767.0f);
    // Going through int16_t keeps the two's complement bits of negative samples: -1 is written as
    // the bytes ff ff.
    put_u16(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return wav;
}

const std::vector<std::uint8_t>& build_chime_wav() {
  // Never freed: a sound may still be playing from it while the process exits.
  static const auto* image = new std::vector<std::uint8_t>(make_chime_wav());
  return *image;
}

}  // namespace vq
