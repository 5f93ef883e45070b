#pragma once
// The file table generated from web/dist at build time; linked only into the
// GUI programs.
#include <span>

#include "platform/bundle.hpp"

namespace vq::platform {
std::span<const BundleFile> embedded_bundle_files();
}  // namespace vq::platform
