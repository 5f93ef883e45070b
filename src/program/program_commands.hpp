#pragma once
#include "app/command_table.hpp"

namespace vq {
// The table of every command whose body is built, from every subsystem.
CommandTable program_commands();
}  // namespace vq
