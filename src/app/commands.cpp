/*
 * Fills one table by calling the registration function of each command group in turn; the table
 * throws std::logic_error if a name is added twice.
 */
#include "app/commands.hpp"

#include "app/exit_commands.hpp"
#include "settings/data_dir_commands.hpp"
#include "settings/settings_commands.hpp"
#include "shell/shell_commands.hpp"
#include "shell/widget_commands.hpp"
#include "tasks/task_commands.hpp"

namespace vq {

void register_all_commands(CommandTable& table) {
  register_exit_commands(table);
  register_settings_commands(table);
  register_data_dir_commands(table);
  register_task_commands(table);
  register_shell_commands(table);
  register_widget_commands(table);
}

}  // namespace vq
