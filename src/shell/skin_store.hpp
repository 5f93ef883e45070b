#pragma once
// The skin store window: `open_skin_store` builds it on demand (at most one)
// or brings it forward. While it is being built the park hold keeps the
// widget from parking away when the focus moves to the new window; the hold
// ends at the store's first focus or 5 seconds after the build.
#include <chrono>

#include "app/command_table.hpp"
#include "base/result.hpp"
#include "platform/windows.hpp"
#include "shell/ui_language.hpp"

namespace vq {

class App;

inline constexpr std::chrono::milliseconds kSkinStoreHoldRelease{5000};

// Any thread but the main one (it waits for the main thread).
Status open_skin_store(App& app);
// Builds the hidden window with its title in the interface language; the
// build error's text otherwise. Main thread.
Status build_skin_store_window(App& app, UiLanguage language);
bool on_skin_store_window_event(App& app, const platform::WindowEvent& event);
// Clears the park hold after kSkinStoreHoldRelease. Main thread.
void release_park_hold_later(App& app);

void register_skin_store_commands(CommandTable& table);

}  // namespace vq
