#pragma once
// The host's own interface language (the tray's texts, a window title); the
// pages translate their own. Chosen in the settings, else the system's.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vq {

class App;

enum class UiLanguage { Chinese = 0, English, German, Japanese, French, Spanish, Korean };

// "de_DE.UTF-8" -> German; "C", "pt_BR" and names under two letters -> Chinese.
UiLanguage language_from_locale(std::string_view locale_name);
// The setting "zh" … "ko"; anything else ("system") gives `system`.
UiLanguage language_code(std::string_view setting, UiLanguage system);
// Setup: the place that keeps the system's language once it has been read.
void install_ui_language(App& app);
// The system's language, read from the platform once per application.
UiLanguage system_language(App& app);
// From the stored setting; takes the database lock.
UiLanguage current_ui_language(App& app);

// A row of the host's own table: a Chinese text in German, Japanese, French,
// Spanish and Korean (the order of `UiLanguage`); English is given where the text is used.
struct UiTextRow {
  std::string_view chinese;
  std::array<std::string_view, 5> others;
};
// The languages of `UiTextRow::others` as the settings name them.
inline constexpr std::array<std::string_view, 5> kUiTextLanguages{"de", "ja", "fr", "es", "ko"};
// Every row, for the pages' contract: a text both show must read the same.
std::span<const UiTextRow> ui_text_rows();

// The Chinese text, the English one, or the row of the other language's table
// keyed by the Chinese text (the English text when there is no row).
std::string_view pick_ui_text(UiLanguage language, std::string_view chinese, std::string_view english);
// The same in the current language (a file chooser's title and filters); takes the database lock.
std::string ui_text(App& app, std::string_view chinese, std::string_view english);

}  // namespace vq
