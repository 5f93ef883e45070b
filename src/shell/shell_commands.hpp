#pragma once
#include "app/command_table.hpp"

namespace vq {
// The pages' hand-offs to the desktop: opening links, files and folders.
void register_shell_commands(CommandTable& table);
// The event "command" to every window: what the widget's page is asked to do
// ({"type": "open-task", ...}); its only listener is the widget.
void emit_command(App& app, const Json& payload);
}  // namespace vq
