#pragma once
#include "app/command_table.hpp"

namespace vq {
// Fills the table with every command whose body is built.
void register_all_commands(CommandTable& table);
}  // namespace vq
