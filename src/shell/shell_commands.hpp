#pragma once
#include "app/command_table.hpp"

namespace vq {
// The pages' hand-offs to the desktop: opening links, files and folders.
void register_shell_commands(CommandTable& table);
}  // namespace vq
