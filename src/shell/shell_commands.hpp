#pragma once
#include <string>
#include <vector>

#include "app/command_table.hpp"

namespace vq {
// The pages' hand-offs to the desktop: opening links, files and folders.
void register_shell_commands(CommandTable& table);
// The event "command" to every window: what the widget's page is asked to do
// ({"type": "open-task", ...}); its only listener is the widget.
void emit_command(App& app, const Json& payload);
// The multi-file dialog as a job of the blocking pool, waited for; the chosen
// files become the user's to hand to any page of this run. [] when cancelled.
Result<std::vector<std::string>> pick_user_files(App& app);
}  // namespace vq
