// The hand-over message a later launch sends over the instance socket: any
// local process can write to it.
#include "fuzz_support.hpp"
#include "program/instance_handover.hpp"

using namespace vq;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto handover = decode_handover(fuzz::as_text(data, size));
  if (!handover) return 0;
  auto again = decode_handover(encode_handover(*handover));
  fuzz::require(again.ok() && again->cwd == handover->cwd && again->args == handover->args,
                "encoded hand-over reads back");
  if (has_idea_add(handover->args)) static_cast<void>(args_after_idea_add(handover->args));
  return 0;
}
