#pragma once
// The autostart entry and the file managers' entry follow their settings
// (`autostart`, `shell_menu`); failures are logged, never answered.
namespace vq {

class App;
struct AppSettings;

inline constexpr const char* kFileManagerEntryName = "添加到灵感池";

// Setup: autostart switched on when the setting asks for it; the file
// managers' entry written or removed (written at every start, so it follows
// the program when it moves). Then both follow settings changes.
void install_desktop_entries(App& app, const AppSettings& settings);

}  // namespace vq
