/*
 * Checks how the interface language is chosen and which texts come out of it. A locale string
 * gives the system's language, the language setting overrides it when it names a known code, and
 * the result selects menu texts, tray texts and the titles of file choosers. The first tests call
 * the plain functions; the last one goes through the app and reads the dialogs the platform
 * recorded.
 */
#include "shell/ui_language.hpp"

#include <gtest/gtest.h>

#include "shell/tray_texts.hpp"
#include "support/app_fixture.hpp"

namespace vq {
namespace {

TEST(UiLanguage, FromTheSystemLocale) {
  // The part before the underscore decides and its case does not matter, so "EN_us" is English. A
  // language without texts of its own, such as "pt", gives Chinese, and so do "C" and an empty
  // locale.
  for (const auto& [locale, language] :
       std::vector<std::pair<std::string, UiLanguage>>{{"de_DE.UTF-8", UiLanguage::German},
                                                       {"EN_us", UiLanguage::English},
                                                       {"ko", UiLanguage::Korean},
                                                       {"pt_BR.UTF-8", UiLanguage::Chinese},
                                                       {"C", UiLanguage::Chinese},
                                                       {"", UiLanguage::Chinese},
                                                       {"zh_TW", UiLanguage::Chinese}}) {
    EXPECT_EQ(language_from_locale(locale), language) << locale;
  }
}

TEST(UiLanguage, TheSettingWinsOverTheSystem) {
  EXPECT_EQ(language_code("ja", UiLanguage::German), UiLanguage::Japanese);
  EXPECT_EQ(language_code("system", UiLanguage::German), UiLanguage::German);
  // Unlike a locale, the setting is not folded to lower case: "JA" matches no code, so the
  // system's French stays.
  EXPECT_EQ(language_code("JA", UiLanguage::French), UiLanguage::French) << "compared exactly";
}

TEST(UiLanguage, TextsByTheChineseKey) {
  EXPECT_EQ(pick_ui_text(UiLanguage::Chinese, "退出", "Quit"), "退出");
  EXPECT_EQ(pick_ui_text(UiLanguage::English, "退出", "Quit"), "Quit");
  EXPECT_EQ(pick_ui_text(UiLanguage::French, "恢复便签", "Restore Notes"), "Restaurer les notes");
  EXPECT_EQ(pick_ui_text(UiLanguage::Korean, "皮肤商店", "Skin Store"), "스킨 스토어");
  // A key without a row gives back the English argument, not the Chinese key.
  EXPECT_EQ(pick_ui_text(UiLanguage::Spanish, "没有这一行", "Fallback"), "Fallback");
}

TEST(TrayTexts, FollowTheState) {
  AppSettings settings;
  settings.hotkey_quick = "alt+shift+up";
  // The first number of the pair gives the hide text and the second the restore text, each with
  // its count; with both at 0 the neutral toggle text is used.
  EXPECT_EQ(note_menu_text(UiLanguage::English, {2, 0}), "Hide All Notes (2)");
  EXPECT_EQ(note_menu_text(UiLanguage::English, {0, 3}), "Restore Notes (3)");
  EXPECT_EQ(note_menu_text(UiLanguage::German, {0, 0}), "Notizzettel ein-/ausblenden");
  // The stored "alt+shift+up" is shown with capitals and an arrow for the key.
  EXPECT_EQ(quick_capture_menu_text(UiLanguage::Chinese, settings), "灵感录入 (Alt+Shift+↑)");
  EXPECT_EQ(library_menu_text(UiLanguage::English, settings, true), "Focus Idea Library");
  // Only the opening text carries the shortcut; the focusing text above leaves it out.
  EXPECT_EQ(library_menu_text(UiLanguage::English, settings, false), "Open Idea Library (Alt+G)");
}

// Titled by their action and with their filters in the interface language, not "Velquist" and Chinese.
TEST(FileChoosers, SpeakTheInterfaceLanguage) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"language", "de"}}}}).ok);
  // No answers are queued, yet each command must succeed and leave a dialog on record. The indexes
  // checked below follow this order, with the PNG export as the fifth.
  for (const char* command : {"pick_files", "backup_export", "backup_import", "pick_data_dir"})
    ASSERT_TRUE(fx.call(command).ok) << command;
  ASSERT_TRUE(fx.call("canvas_export_png", {{"fileName", "x"}, {"dataBase64", "iVBORw=="}}).ok);
  auto shown = fx.platform().dialogs_shown();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].title, "Dateien auswählen");
  EXPECT_EQ(shown[1].title, "Exportieren");
  EXPECT_EQ(shown[2].title, "Importieren");
  // An ASSERT, since reading filters[0] of an empty list would be undefined behaviour.
  ASSERT_EQ(shown[2].filters.size(), 1u);
  EXPECT_EQ(shown[2].filters[0].name, "Sicherungsdateien");
  EXPECT_EQ(shown[3].title, "Datenordner wählen");
  EXPECT_EQ(shown[4].title, "PNG exportieren");
  ASSERT_EQ(shown[4].filters.size(), 1u);
  EXPECT_EQ(shown[4].filters[0].name, "PNG-Bild");
}

}  // namespace
}  // namespace vq
