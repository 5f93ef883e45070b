#pragma once
// The views composite their layers only while the theme draws frosted panels
// (CSS backdrop-filter): compositing costs every view tens of megabytes.
#include <string_view>

namespace vq {

class App;

// Every skin ("skin:<id>") frosts its panels; "light", "dark" and "system" do not.
bool theme_needs_compositing(std::string_view theme);

// Applies the theme read at start and follows its changes
// (settings/settings_changes.hpp). Setup.
void follow_theme_with_compositing(App& app, std::string_view stored_theme);

}  // namespace vq
