#pragma once
// The shell's own operations that pages call as "plugin:<module>|<command>":
// checked against the manifest's page permissions, and always on the caller's
// own window. Runs on the main thread.
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "platform/manifest.hpp"
#include "platform/platform.hpp"

namespace vq::platform {

bool is_shell_op(std::string_view command);

// Every operation the shell offers, as "<module>|<operation>" (what a page
// may be granted; the pages' contract lists them).
std::vector<std::string> shell_op_names();

Result<Json> run_shell_op(Platform& platform, const Manifest& manifest, std::string_view caller,
                          std::string_view command, const Json& args);

}  // namespace vq::platform
