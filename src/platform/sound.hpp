#pragma once
// Short sounds played from memory.
#include <cstdint>
#include <span>

namespace vq::platform {

class Sound {
 public:
  virtual ~Sound() = default;
  // Starts playing a complete WAV file image (PCM) and returns at once. The
  // bytes must stay valid for the life of the process. Callable from any
  // thread; where no sound server runs nothing is heard and nothing fails.
  virtual void play_wav(std::span<const std::uint8_t> wav) = 0;
};

}  // namespace vq::platform
