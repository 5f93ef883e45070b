#pragma once
#include "app/command_table.hpp"

namespace vq {
// The widget page's commands for the window "main".
void register_widget_commands(CommandTable& table);
}  // namespace vq
