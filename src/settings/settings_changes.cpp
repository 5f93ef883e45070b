/*
 * Fetches the registry of settings subscribers and validators from the App.
 */
#include "settings/settings_changes.hpp"

#include "app/app.hpp"

namespace vq {

SettingsChanges& settings_changes(App& app) { return app.part<SettingsChanges>(); }

}  // namespace vq
