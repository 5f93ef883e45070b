#pragma once
// The whiteboard canvases' commands: the store (list, get, create, rename,
// duplicate, delete) and the canvas window's saves, file copies, file
// picking and PNG export.
#include "app/command_table.hpp"

namespace vq {

void register_canvas_commands(CommandTable& table);

}  // namespace vq
