/*
 * Switches compositing by the theme's name, once at start and then whenever a settings change
 * flips the answer.
 */
#include "shell/view_compositing.hpp"

#include "app/app.hpp"
#include "settings/settings_changes.hpp"

namespace vq {

bool theme_needs_compositing(std::string_view theme) { return theme.starts_with("skin:"); }

void follow_theme_with_compositing(App& app, std::string_view stored_theme) {
  app.platform().set_compositing(theme_needs_compositing(stored_theme));
  settings_changes(app).subscribe([](App& changed, const SettingsChange& change) {
    const bool on = theme_needs_compositing(change.after.theme);
    // Going from one skin to another leaves both sides true, so the platform is not called.
    if (on != theme_needs_compositing(change.before.theme)) changed.platform().set_compositing(on);
  });
}

}  // namespace vq
