#pragma once
// The switches that only print: `--help` and `--version` answer on standard
// output and end the process before the data folder or the single-instance
// lock is touched.
#include <optional>
#include <string>
#include <vector>

#include "platform/manifest.hpp"

namespace vq {

// The text to print when the arguments (argv, the program's name first) ask
// for the usage or the version; none otherwise. Arguments after "--idea-add"
// are file names, never switches.
std::optional<std::string> informational_output(const std::vector<std::string>& args,
                                                const platform::Manifest& manifest);

}  // namespace vq
