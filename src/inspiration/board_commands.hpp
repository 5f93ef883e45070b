#pragma once
// The older board store's commands: boards (list, create, rename, duplicate,
// delete), their blocks and viewport, and image imports into a board's
// asset folder. No page calls them today; backups and the data-folder move
// still carry the store.
#include "app/command_table.hpp"

namespace vq {

void register_board_commands(CommandTable& table);

}  // namespace vq
