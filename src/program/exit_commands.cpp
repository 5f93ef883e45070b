#include "program/exit_commands.hpp"

#include "app/app.hpp"

namespace vq {

void exit_app(App& app, const FlushWaitClock& clock) {
  // Idea library: save_idea_main_state(app) stores the library window's
  // geometry here once that window exists.
  flush_open_canvas(app, clock);
  app.platform().request_exit(0);
}

void register_exit_commands(CommandTable& table) {
  table.add("app_exit", CommandKind::Async, [](CommandContext& ctx) -> Status {
    exit_app(ctx.app, real_flush_wait_clock());
    return {};
  });
}

}  // namespace vq
