/*
 * Builds the command table that run_app gives to the new App. An empty table goes by reference
 * through the register function of each subsystem and is then returned by value. This happens
 * before the shell's loop and setup_app run, so registering cannot count on a database or shared
 * state; a handler gets its App from the CommandContext when it is called.
 */
#include "program/program_commands.hpp"

#include "data/data_dir_commands.hpp"
#include "data/update_check.hpp"
#include "desktop/global_shortcuts.hpp"
#include "inspiration/board_commands.hpp"
#include "inspiration/canvas_commands.hpp"
#include "inspiration/canvas_flush.hpp"
#include "inspiration/idea_commands.hpp"
#include "inspiration/idea_drop_target.hpp"
#include "inspiration/idea_windows.hpp"
#include "inspiration/link_preview_commands.hpp"
#include "inspiration/quick_capture.hpp"
#include "program/exit_commands.hpp"
#include "program/page_load.hpp"
#include "settings/settings_commands.hpp"
#include "shell/note_commands.hpp"
#include "shell/shell_commands.hpp"
#include "shell/skin_store.hpp"
#include "shell/widget_commands.hpp"
#include "tasks/task_commands.hpp"

namespace vq {

// A command that none of the functions below adds is answered by run_app's command hook with
// command_not_found_text.
CommandTable program_commands() {
  CommandTable table;
  register_exit_commands(table);
  register_start_order_commands(table);
  register_canvas_flush_commands(table);
  register_settings_commands(table);
  register_data_dir_commands(table);
  register_backup_commands(table);
  register_update_commands(table);
  register_task_commands(table);
  register_shell_commands(table);
  register_widget_commands(table);
  register_note_commands(table);
  register_idea_commands(table);
  register_idea_window_commands(table);
  register_quick_capture_commands(table);
  register_drop_commands(table);
  register_global_shortcut_commands(table);
  register_skin_store_commands(table);
  register_canvas_commands(table);
  register_board_commands(table);
  register_link_preview_commands(table);
  return table;
}

}  // namespace vq
