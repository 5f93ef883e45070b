#pragma once
// The tray menu's texts in the interface language, several of them following
// the state (open and put-away notes, the idea library window, the
// shortcuts), and the operations that bring them up to date. Retitles may be
// asked for from any thread; the texts are set on the main thread.
#include <string>
#include <vector>

#include "platform/tray.hpp"
#include "settings/settings_record.hpp"
#include "shell/note_windows.hpp"
#include "shell/ui_language.hpp"

namespace vq {

class App;

namespace tray_ids {
inline constexpr const char* kShow = "show";
inline constexpr const char* kNote = "note";
inline constexpr const char* kNew = "new";
inline constexpr const char* kIdeaQuick = "idea-quick";
inline constexpr const char* kInspiration = "inspiration";
inline constexpr const char* kSettings = "settings";
inline constexpr const char* kQuit = "quit";
}  // namespace tray_ids

inline constexpr const char* kIdeaLibraryWindow = "inspiration-main";

struct TrayTexts {
  std::string tooltip, show, note, new_task, idea_quick, inspiration, settings, quit, skin_store;
};

std::string note_menu_text(UiLanguage language, NoteCounts counts);
std::string quick_capture_menu_text(UiLanguage language, const AppSettings& settings);
std::string library_menu_text(UiLanguage language, const AppSettings& settings, bool library_showing);
TrayTexts tray_texts(UiLanguage language, const AppSettings& settings, NoteCounts notes, bool library_showing);
// The eight entries in menu order, the separator before "quit".
platform::TrayMenu tray_menu(const TrayTexts& texts);

// The idea library's window exists and shows.
bool library_window_showing(App& app);
// Everything as the settings and windows stand now.
TrayTexts current_tray_texts(App& app);

// The retitles: the note entry; the library entry; both idea entries (after
// new shortcuts); every entry and the skin store's title (a new language).
void refresh_note_menu_text(App& app);
void set_idea_menu_text(App& app, bool library_showing);
void retitle_idea_items(App& app);
void retitle_tray_items(App& app);

}  // namespace vq
