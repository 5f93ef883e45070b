/*
 * Stands in for sound output by noting each clip's byte count among the recorded calls.
 */
#include <fmt/format.h>

#include "platform/fake/fake_platform.hpp"

namespace vq::platform {

void FakePlatform::play_wav(std::span<const std::uint8_t> wav) {
  std::lock_guard lock(mutex_);
  calls_.push_back(fmt::format("play_wav {}", wav.size()));
}

}  // namespace vq::platform
