/*
 * Brings the autostart and file manager entries in line with the settings at setup, then
 * subscribes so that a later change of either setting switches its entry to the new value.
 */
#include "desktop/desktop_entries.hpp"

#include <fmt/format.h>

#include "app/app.hpp"
#include "base/log.hpp"
#include "settings/settings_changes.hpp"

namespace vq {
namespace {

void switch_autostart(App& app, bool on) {
  if (auto s = app.platform().set_autostart(on); !s) log_line(fmt::format("[autostart] {}", s.error()));
}

void switch_file_manager_entry(App& app, bool on) {
  if (auto s = app.platform().set_file_manager_entry(on, kFileManagerEntryName); !s)
    log_line(fmt::format("[shell-menu] {}", s.error()));
}

}  // namespace

void install_desktop_entries(App& app, const AppSettings& settings) {
  // With the setting off, setup leaves the autostart entry alone; only a later change to off
  // switches it off.
  if (settings.autostart) switch_autostart(app, true);
  switch_file_manager_entry(app, settings.shell_menu);
  settings_changes(app).subscribe([](App& changed, const SettingsChange& change) {
    if (change.names("autostart")) switch_autostart(changed, change.after.autostart);
    if (change.names("shell_menu")) switch_file_manager_entry(changed, change.after.shell_menu);
  });
}

}  // namespace vq
