#pragma once
#include <string_view>

namespace vq {
// The one diagnostic output: the message and a line feed to standard error in
// a single write, so lines from different threads never interleave.
void log_line(std::string_view message);
}  // namespace vq
