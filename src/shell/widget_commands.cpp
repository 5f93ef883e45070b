/*
 * Registers the commands with which pages drive the widget window and ask about its state. Most
 * handlers only forward to the main window's functions or to the parking machine in the shell
 * state. Reports about pointer, drag and dialogs are dropped when another window sends them, and
 * the sender still gets success. Everything is registered as Sync, in keeping with the parking
 * machine's rule of main thread only.
 */
#include "shell/widget_commands.hpp"

#include "app/app.hpp"
#include "settings/settings_commands.hpp"
#include "settings/settings_store.hpp"
#include "shell/main_window.hpp"
#include "shell/shell_state.hpp"

namespace vq {
namespace {

bool main_exists(App& app) { return app.platform().has_window(kMainWindowLabel); }

// Pointer, drag and dialog reports describe the window they come from: only
// the widget's own say anything about the widget.
bool from_widget(const CommandContext& ctx) { return ctx.window == kMainWindowLabel; }

// A missing window or a failed query counts as not maximized.
bool main_maximized(App& app) {
  auto s = app.platform().window_state(kMainWindowLabel);
  return s && s->maximized;
}

// Flips the window first, then stores the setting, then announces it. The value returned is the
// new pinned state.
Result<bool> toggle_pin(App& app) {
  auto state = app.platform().window_state(kMainWindowLabel);
  if (!state) return state.take_error();
  // Derived from the window's actual state, not from the stored setting, so the toggle changes
  // what the user sees even if the two differ.
  bool pinned = !state->always_on_top;
  // A failure here returns before the database is touched, so the setting keeps its old value.
  if (auto s = app.platform().set_always_on_top(kMainWindowLabel, pinned); !s) return s.take_error();
  auto stored = app.state().with_db([&](Database& db) {
    return write_settings_patch(db, Json{{"win_pinned", pinned}});
  });
  if (!stored) {
    // Not stored, so not done: the window goes back to how the setting says.
    (void)app.platform().set_always_on_top(kMainWindowLabel, !pinned);
    return stored.take_error();
  }
  // Reached only when the pin is both applied and stored, so listeners do not hear of a change
  // that was rolled back.
  emit_settings_changed(app, stored.value());
  return pinned;
}

}  // namespace

void register_widget_commands(CommandTable& table) {
  using K = CommandKind;
  table.add("get_mode", K::Sync,
            [](CommandContext& ctx) -> Result<std::string> { return shell_state(ctx.app).mode.get(); });
  table.add("set_mode", K::Sync, arg_of<arg::Text>("mode"), [](CommandContext& ctx, std::string mode) -> Status {
    // The text is passed on unchecked; a mode other than "expanded" is laid out as focus.
    apply_mode(ctx.app, std::move(mode));
    return {};
  });
  table.add("win_start_drag", K::Sync, [](CommandContext& ctx) -> Status {
    if (!from_widget(ctx) || !main_exists(ctx.app)) return {};
    (void)ctx.app.platform().start_dragging(kMainWindowLabel);
    // The watch starts after the drag request and whatever that request returned, as its result is
    // dropped.
    start_drag_end_watch(ctx.app);
    return {};
  });
  table.add("win_hover_expand", K::Sync, [](CommandContext& ctx) -> Status {
    if (from_widget(ctx)) main_window_hover_expand(ctx.app);
    return {};
  });
  table.add("win_modal_open", K::Sync, arg_of<arg::Flag>("open"), [](CommandContext& ctx, bool open) -> Status {
    if (from_widget(ctx)) shell_state(ctx.app).widget.parking.set_modal_open(open);
    return {};
  });
  table.add("win_set_hover", K::Sync, arg_of<arg::Flag>("inside"), [](CommandContext& ctx, bool inside) -> Status {
    if (from_widget(ctx)) main_window_pointer_report(ctx.app, inside);
    return {};
  });
  table.add("win_undock", K::Sync, [](CommandContext& ctx) -> Status {
    if (from_widget(ctx)) undock_main_window(ctx.app);
    return {};
  });
  table.add("win_drag_settled", K::Sync, arg_of<arg::Number>("x"), arg_of<arg::Number>("y"),
            [](CommandContext& ctx, double x, double y) -> Status {
              if (from_widget(ctx)) main_window_drag_settled(ctx.app, x, y);
              return {};
            });
  table.add("reveal_window", K::Sync, [](CommandContext& ctx) -> Status {
    // No check of the sender here: a page in another window may bring the widget forward too.
    reveal_main_window(ctx.app);
    return {};
  });
  // The page's backdrop follows its own theme; the window needs nothing.
  table.add("set_backdrop", K::Sync, arg_of<arg::Flag>("dark"), [](CommandContext&, bool) -> Status { return {}; });
  table.add("get_dock_state", K::Sync,
            [](CommandContext& ctx) -> Result<bool> { return shell_state(ctx.app).widget.parking.docked(); });
  table.add("win_toggle_pin", K::Sync, [](CommandContext& ctx) -> Result<bool> { return toggle_pin(ctx.app); });
  table.add("win_minimize", K::Sync, [](CommandContext& ctx) -> Status {
    // Without a main window this does nothing and still reports success, as does a minimize that
    // fails.
    if (main_exists(ctx.app)) (void)ctx.app.platform().minimize_window(kMainWindowLabel);
    return {};
  });
  table.add("win_is_maximized", K::Sync, [](CommandContext& ctx) -> Result<bool> { return main_maximized(ctx.app); });
  // Returns the state that was asked for without reading the window again: true after maximizing,
  // false after restoring or when there is no window.
  table.add("win_toggle_maximize", K::Sync, [](CommandContext& ctx) -> Result<bool> {
    if (!main_exists(ctx.app)) return false;
    if (main_maximized(ctx.app)) {
      (void)ctx.app.platform().unmaximize_window(kMainWindowLabel);
      return false;
    }
    (void)ctx.app.platform().maximize_window(kMainWindowLabel);
    return true;
  });
}

}  // namespace vq
