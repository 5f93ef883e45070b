#pragma once
// The reminder chime: two descending bell notes synthesised as a WAV file
// image (16-bit mono PCM, 44100 Hz, 1.29 s). No sound file ships with the
// program.
#include <cstdint>
#include <vector>

namespace vq {

// Synthesises a fresh image.
std::vector<std::uint8_t> make_chime_wav();

// The image, built on first use and kept unchanged for the life of the
// process: the platform plays it straight from this buffer.
const std::vector<std::uint8_t>& build_chime_wav();

}  // namespace vq
