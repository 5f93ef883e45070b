#pragma once
#include "app/command_table.hpp"
#include "settings/settings_record.hpp"

namespace vq {

class App;

void register_settings_commands(CommandTable& table);
// "settings:changed" to every window with the record.
void emit_settings_changed(App& app, const AppSettings& settings);

}  // namespace vq
