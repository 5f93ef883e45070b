#pragma once
// Runs velquist-invoke as its own process on a temporary data home, as a
// script would, and reads its JSON lines.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "support/temp_dir.hpp"

namespace vq::test {

inline std::string shell_quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Standard output of one run; `env` is put before the command ("A=1 B=2").
inline std::string invoke(const TempDir& home, const std::string& args, const std::string& input = "",
                          const std::string& env = "") {
  std::string cmd = env + " XDG_DATA_HOME='" + home.path().string() + "' HOME='" + home.path().string() + "' " +
                    VELQUIST_INVOKE_PATH + " " + args;
  if (!input.empty()) cmd = "printf '%s' '" + input + "' | " + cmd;
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

inline std::vector<Json> json_lines(const std::string& out) {
  std::vector<Json> lines;
  size_t start = 0;
  while (start < out.size()) {
    auto end = out.find('\n', start);
    lines.push_back(Json::parse(out.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

}  // namespace vq::test
