/*
 * Builds the whole line first, so the mutex is held only for the write and flush.
 */
#include "base/log.hpp"

#include <cstdio>
#include <mutex>
#include <string>

namespace vq {

void log_line(std::string_view message) {
  static std::mutex mutex;
  std::string line(message);
  line.push_back('\n');
  std::lock_guard lock(mutex);
  (void)std::fwrite(line.data(), 1, line.size(), stderr);
  (void)std::fflush(stderr);
}

}  // namespace vq
