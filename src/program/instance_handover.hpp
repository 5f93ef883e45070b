#pragma once
// What a second launch hands to the running instance, and how it travels:
// NUL-terminated fields "velquist-handover/1", the working directory, then
// every argument (program path first), bytes unchanged.
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vq {

struct HandOver {
  std::string cwd;
  std::vector<std::string> args;
};

std::string encode_handover(const HandOver& handover);
Result<HandOver> decode_handover(std::string_view bytes);

// True when some argument is exactly "--idea-add".
bool has_idea_add(const std::vector<std::string>& args);
// Every argument after the first "--idea-add", further switches left out.
std::vector<std::string> args_after_idea_add(const std::vector<std::string>& args);

}  // namespace vq
