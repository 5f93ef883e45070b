#include "program/page_load.hpp"

#include <fmt/format.h>

#include "app/app.hpp"
#include "app/command_table.hpp"
#include "base/log.hpp"
#include "inspiration/idea_windows.hpp"
#include "inspiration/quick_capture.hpp"
#include "shell/main_window.hpp"

namespace vq {
namespace {

bool widget_rows_shown(App& app) { return !app.has_part<StartOrder>() || app.part<StartOrder>().widget_rows_shown; }

}  // namespace

void on_page_loaded(App& app, const std::string& label, platform::PageLoad event) {
  if (event == platform::PageLoad::Started) return;
  if (label.starts_with("inspiration")) {
    if (app.has_state()) on_idea_page_loaded(app, label);
    return;
  }
  if (label == kMainWindowLabel && app.has_state()) {
    // Shows the widget as its parking state says (a tab, or the full widget).
    reapply_window_state(app, label);
    // Nothing when it is made already.
    if (widget_rows_shown(app)) {
      precreate_quick_capture(app);
    } else {
      app.platform().start_timer(kStartHoldLimit, [&app] {
        precreate_quick_capture(app);
        return false;
      });
    }
    return;
  }
  // Windows are made hidden so that no half-drawn page flashes: show this one
  // now that its page is there. A page loaded again leaves the window as it
  // was: a hidden toast or note stays hidden.
  if (event == platform::PageLoad::Reloaded) return;
  auto state = app.platform().window_state(label);
  if (!state || state->visible) return;
  if (auto s = app.platform().show_window(label); !s)
    log_line(fmt::format("[window] cannot show {}: {}", label, s.error()));
}

void register_start_order_commands(CommandTable& table) {
  table.add("widget_rows_shown", CommandKind::Sync, [](CommandContext& ctx) -> Status {
    App& app = ctx.app;
    if (ctx.window != kMainWindowLabel || !app.has_part<StartOrder>()) return {};
    if (!app.part<StartOrder>().widget_rows_shown.exchange(true)) precreate_quick_capture(app);
    return {};
  });
}

}  // namespace vq
