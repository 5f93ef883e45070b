/*
 * Scans the arguments from left to right and answers with the text of the first printing switch it
 * meets, so `-V -h` gives the version alone.
 */
#include "program/command_line.hpp"

#include <fmt/format.h>

namespace vq {

std::optional<std::string> informational_output(const std::vector<std::string>& args,
                                                const platform::Manifest& manifest) {
  // Index 0 is the program's name; an empty list never enters the loop.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Tested before the switches: in `velquist --idea-add -h` the `-h` is a file name.
    if (a == "--idea-add") break;
    if (a == "--version" || a == "-V") return fmt::format("{} {}\n", manifest.product_name, manifest.version);
    if (a == "--help" || a == "-h")
      return fmt::format(
          "Usage: velquist [--idea-add FILE...]\n"
          "       velquist --help | --version\n"
          "\n"
          "{} {}: a planning widget for the desktop.\n"
          "\n"
          "  --idea-add FILE...  add the files to the idea library (handed to the running\n"
          "                      program when there is one)\n"
          "  -h, --help          print this text and exit\n"
          "  -V, --version       print the version and exit\n",
          manifest.product_name, manifest.version);
  }
  return std::nullopt;
}

}  // namespace vq
