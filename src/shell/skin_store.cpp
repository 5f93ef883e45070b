/*
 * Opens the skin store in up to two trips to the main thread: the first looks for an existing
 * window and brings it forward, the second builds one. The park hold spans the build and is
 * dropped by a failed build, by the window gaining focus or by the timer, whichever comes first.
 */
#include "shell/skin_store.hpp"

#include "app/app.hpp"
#include "platform/main_thread.hpp"
#include "shell/secondary_windows.hpp"
#include "shell/shell_state.hpp"

namespace vq {

Status build_skin_store_window(App& app, UiLanguage language) {
  auto& p = app.platform();
  return p.create_window(secondary_window_options(secondary_window(kSkinStoreLabel), language));
}

bool on_skin_store_window_event(App& app, const platform::WindowEvent& event) {
  if (event.kind == platform::WindowEventKind::FocusGained) shell_state(app).hold = false;
  return false;
}

void release_park_hold_later(App& app) {
  app.platform().start_timer(kSkinStoreHoldRelease, [&app] {
    shell_state(app).hold = false;
    return false;
  });
}

Status open_skin_store(App& app) {
  auto& p = app.platform();
  bool open = platform::run_on_main_and_wait(p, [&] {
    if (!p.has_window(kSkinStoreLabel)) return false;
    (void)p.show_window(kSkinStoreLabel);
    (void)p.focus_window(kSkinStoreLabel);
    return true;
  });
  if (open) return {};

  // Read before the main thread is asked: no lock is held while waiting on it.
  UiLanguage language = current_ui_language(app);
  // Raised before the build is queued, so it already stands when the new window can take the
  // focus.
  shell_state(app).hold = true;
  Status built = platform::run_on_main_and_wait(p, [&]() -> Status {
    if (auto s = build_skin_store_window(app, language); !s) return s;
    (void)p.set_window_event_handler(
        kSkinStoreLabel, [&app](const platform::WindowEvent& event) { return on_skin_store_window_event(app, event); });
    release_park_hold_later(app);
    return {};
  });
  // A failed build returns before the event handler and the timer are set up, so neither would
  // clear the hold.
  if (!built) shell_state(app).hold = false;
  return built;
}

void register_skin_store_commands(CommandTable& table) {
  table.add("open_skin_store", CommandKind::Async, [](CommandContext& ctx) { return open_skin_store(ctx.app); });
}

}  // namespace vq
