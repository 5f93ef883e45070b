#pragma once
// What the pages may rely on, as the host itself describes it: every command
// with its arguments in order and its reply, every event name, the shell's
// own operations ("window|close") and the records whose field lists the host
// owns. `velquist-invoke --commands`
// prints it; web/scripts/contract-gen.mjs turns it into
// web/src/bridge/contract.gen.ts, and scripts/check-contract.sh fails when
// the committed module is stale.
#include "app/command_table.hpp"
#include "base/json.hpp"

namespace vq {

Json describe_contract(const CommandTable& table);

}  // namespace vq
