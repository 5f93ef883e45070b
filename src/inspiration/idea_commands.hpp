#pragma once
#include "app/command_table.hpp"

namespace vq {
// Ideas, their attachments, merging, and an idea becoming a task.
void register_idea_commands(CommandTable& table);
}  // namespace vq
