#include "program/exit_commands.hpp"

#include "app/app.hpp"
#include "inspiration/idea_windows.hpp"
#include "platform/main_thread.hpp"

namespace vq {

void exit_app(App& app, const FlushWaitClock& clock) {
  // Window queries belong to the main thread; no lock is held here.
  platform::run_on_main_and_wait(app.platform(), [&app] { save_idea_main_state(app); });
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
