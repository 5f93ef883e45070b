#pragma once
#include "app/command_table.hpp"

namespace vq {
// Where the data lives, as every page reads it before its first render.
void register_data_dir_commands(CommandTable& table);
// backup_export and backup_import.
void register_backup_commands(CommandTable& table);
}  // namespace vq
