/*
 * Builds the error texts read_arg returns and limits store ids to UUID text.
 */
#include "app/args.hpp"

#include "base/ids.hpp"

namespace vq {

std::string arg_error(std::string_view key, std::string_view command, std::string_view reason) {
  return fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason);
}

// read_arg passes this to arg_error as the reason, so the final message names key and command
// twice.
std::string missing_key_text(std::string_view command, std::string_view key) {
  return fmt::format("command {} missing required key {}", command, key);
}

namespace arg {

Result<std::string> as_store_id(const Json& v) {
  auto text = as_text(v);
  // A failed as_text keeps its own reason.
  if (!text) return text;
  if (!is_uuid_text(*text)) return err(fmt::format("invalid value: {}, expected an id", describe_unexpected(v)));
  return text;
}

}  // namespace arg

}  // namespace vq
