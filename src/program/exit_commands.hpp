#pragma once
// Ending the program from a page: `app_exit` lets an open whiteboard store its
// canvas first (inspiration/canvas_flush.hpp), then ends the loop.
#include "app/command_table.hpp"
#include "inspiration/canvas_flush.hpp"

namespace vq {

void register_exit_commands(CommandTable& table);

// The body of `app_exit`, on a worker thread.
void exit_app(App& app, const FlushWaitClock& clock);

}  // namespace vq
