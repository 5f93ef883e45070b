/*
 * Carries settings changes over to the widget window, which is laid out again or pinned where it
 * stands, depending on which names the change lists.
 */
#include "shell/shell_settings.hpp"

#include "app/app.hpp"
#include "settings/settings_changes.hpp"
#include "settings/settings_store.hpp"
#include "shell/main_window.hpp"
#include "shell/shell_state.hpp"

namespace vq {
namespace {

void on_settings_changed(App& app, const SettingsChange& change) {
  if (change.names("dock")) {
    // The widget leaves its parked edge and its saved place.
    app.state().with_db([](Database& db) {
      (void)write_settings_patch(db, Json{{"parked_edge", "none"}, {"pos_x", -1.0}, {"pos_y", -1.0}});
    });
    // Set before the layout call, so the shared copy already holds the new side when the layout
    // runs.
    shell_state(app).dock.set(change.after.dock);
    apply_main_window_layout(app);
  }
  // Unlocking moves nothing.
  if (change.names("locked") && change.after.locked) pin_main_window_in_place(app);
  if (change.names("decor_margins")) apply_main_window_layout(app);
}

}  // namespace

void subscribe_shell_to_settings(App& app) { settings_changes(app).subscribe(on_settings_changed); }

}  // namespace vq
