#pragma once
#include "app/command_table.hpp"
#include "settings/settings_record.hpp"

namespace vq {

class App;

void register_settings_commands(CommandTable& table);
// The command's work: validators, the write, subscribers, "settings:changed".
// Main thread (subscribers touch windows).
Result<AppSettings> update_settings(App& app, const Json& patch);
// "settings:changed" to every window with the record.
void emit_settings_changed(App& app, const AppSettings& settings);

}  // namespace vq
