#pragma once
// The Linux shell: GTK 3 windows with WebKitGTK views. This header carries no
// toolkit type, so the entry point can include it.
#include <filesystem>
#include <memory>
#include <span>

#include "base/result.hpp"
#include "platform/bundle.hpp"
#include "platform/manifest.hpp"
#include "platform/shell.hpp"

namespace vq::platform::gtk {

// Opens the display; fails when there is none.
Result<std::unique_ptr<Shell>> create_gtk_shell(const Manifest& manifest, const std::filesystem::path& app_data_dir,
                                                std::span<const BundleFile> pages);

}  // namespace vq::platform::gtk
