/*
 * Holds the commands the program registers against a fixed list of names. The check is strict in
 * one direction only: a registered name outside the list fails the test, while a listed name with
 * no registered command is just printed as pending. The list itself is checked first, for its size
 * and for repeated names, so that the printed progress counts against a sound total.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/app.hpp"
#include "platform/fake/fake_platform.hpp"
#include "program/program_commands.hpp"
#include "support/temp_dir.hpp"

using namespace vq;

namespace {

// The whole command set between the pages and the host.
const std::vector<std::string>& all_command_names() {
  // Built once, on the first call, and returned by reference. Callers take begin() and end() from
  // separate calls, which is valid only because both refer to this same vector; returning a copy
  // would pair iterators of different containers.
  static const std::vector<std::string> names{
      "list_tasks",
      "create_task",
      "update_task",
      "delete_task",
      "toggle_task",
      "move_task_date",
      "set_task_folder",
      "skip_occurrence",
      "toggle_occurrence",
      "move_folder",
      "get_settings",
      "task_attachment_list",
      "task_attachment_add_link",
      "task_attachment_delete",
      "create_folder",
      "rename_folder",
      "delete_folder",
      "list_folders",
      "snooze_occurrence",
      "update_occurrence",
      "move_occurrence",
      "task_attachment_update_name",
      "pick_files",
      "task_attachment_add_files",
      "task_attachment_add_blob",
      "task_attachment_fetch_title",
      "create_task_from_idea",
      "move_task_span",
      "snooze_task",
      "get_reminder_toasts",
      "reminder_toast_dismiss",
      "reminder_toast_clear",
      "reminder_toast_resize",
      "app_exit",
      "canvas_flush_ack",
      "update_settings",
      "get_mode",
      "set_mode",
      "build_channel",
      "get_data_info",
      "pick_data_dir",
      "change_data_dir",
      "backup_export",
      "backup_import",
      "update_check",
      "win_start_drag",
      "win_hover_expand",
      "win_modal_open",
      "win_set_hover",
      "win_undock",
      "win_drag_settled",
      "get_dock_state",
      "win_toggle_pin",
      "win_minimize",
      "win_is_maximized",
      "win_toggle_maximize",
      "reveal_window",
      "open_task_detail",
      "set_backdrop",
      "open_skin_store",
      "note_open",
      "note_close",
      "note_drag",
      "note_patch",
      "hotkey_conflicts",
      "hotkey_suspend",
      "open_path",
      "open_backup_dir",
      "inspiration_open_target",
      "path_is_dir",
      "reveal_in_explorer",
      "idea_list",
      "idea_get",
      "idea_create",
      "idea_update",
      "idea_delete",
      "idea_merge",
      "idea_create_composite",
      "idea_open_in_main",
      "idea_report_selection",
      "idea_external_route",
      "attachment_add_files",
      "attachment_add_blob",
      "attachment_add_link",
      "attachment_update_name",
      "attachment_reorder",
      "attachment_delete",
      "attachment_relink",
      "attachment_fetch_link_image",
      "inspiration_fetch_link_title",
      "inspiration_read_file_base64",
      "inspiration_check_paths",
      "inspiration_take_external_files",
      "inspiration_drop_install",
      "inspiration_main_visible",
      "inspiration_open_main",
      "inspiration_pin_state",
      "inspiration_toggle_pin",
      "inspiration_quick_cancel",
      "inspiration_quick_resize",
      "inspiration_open_canvas",
      "inspiration_take_pending_canvas",
      "canvas_list",
      "canvas_get",
      "canvas_create",
      "canvas_rename",
      "canvas_duplicate",
      "canvas_delete",
      "canvas_save_json",
      "canvas_asset_save",
      "canvas_export_png",
      "canvas_pick_files",
      "inspiration_request_task",
      "inspiration_list",
      "inspiration_create",
      "inspiration_rename",
      "inspiration_duplicate",
      "inspiration_delete",
      "inspiration_block_add",
      "inspiration_block_update",
      "inspiration_block_delete",
      "inspiration_save_viewport",
      "inspiration_import_asset",
  };
  return names;
}

}  // namespace

TEST(CommandRegistry, RegisteredCommandsBelongToTheSetAndProgressIsShown) {
  // A command added to or taken from the list changes this number, the one in the next check and
  // the one in the printed line.
  ASSERT_EQ(all_command_names().size(), 123u);
  // A set drops repeats, so a name pasted over another would pass the size check above but leave
  // 122 here.
  ASSERT_EQ(std::set<std::string>(all_command_names().begin(), all_command_names().end()).size(), 123u);
  // The directory and the platform are declared before the app, so they are destroyed after it.
  test::TempDir tmp;
  platform::FakePlatform fake;
  App app(fake, tmp.path(), program_commands());
  auto registered = app.commands().names();
  // EXPECT lets the loop go on after a failure, so one run names every stray command.
  for (const auto& name : registered)
    EXPECT_NE(std::find(all_command_names().begin(), all_command_names().end(), name), all_command_names().end())
        << name << " is not one of the program's commands";
  // Each missing name brings its own leading space, so the text follows "pending:" directly and
  // stays empty when nothing is missing.
  std::string pending;
  for (const auto& name : all_command_names())
    if (!app.commands().find(name)) pending += " " + name;
  // Reached even when names failed above, but not after a failed ASSERT, which leaves the test at
  // once.
  std::cout << "[ commands ] " << registered.size() << " of 123 registered; pending:" << pending << std::endl;
}
