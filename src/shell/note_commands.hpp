/*
 * Declares the hook that adds the sticky-note commands to a table.
 */
#pragma once
#include "app/command_table.hpp"

namespace vq {

void register_note_commands(CommandTable& table);

}  // namespace vq
