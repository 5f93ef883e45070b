#include "program/page_load.hpp"

#include <fmt/format.h>

#include "app/app.hpp"
#include "base/log.hpp"
#include "inspiration/idea_windows.hpp"
#include "inspiration/quick_capture.hpp"
#include "shell/main_window.hpp"

namespace vq {

void on_page_loaded(App& app, const std::string& label, platform::PageLoad event) {
  if (event == platform::PageLoad::Started) return;
  if (label.starts_with("inspiration")) {
    if (app.has_state()) on_idea_page_loaded(app, label);
    return;
  }
  if (label == kMainWindowLabel && app.has_state()) {
    // Shows the widget as its parking state says (a tab, or the full widget).
    reapply_window_state(app, label);
    precreate_quick_capture(app);  // nothing when it is made already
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

}  // namespace vq
