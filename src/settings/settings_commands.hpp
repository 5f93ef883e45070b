#pragma once
#include "app/command_table.hpp"

namespace vq {
void register_settings_commands(CommandTable& table);
}  // namespace vq
