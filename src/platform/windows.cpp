/*
 * Words the error for a label that names no window.
 */
#include "platform/windows.hpp"

#include <fmt/format.h>

namespace vq::platform {
std::string window_not_found_text(std::string_view label) { return fmt::format("window {} not found", label); }
}  // namespace vq::platform
