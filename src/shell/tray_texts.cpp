/*
 * Composes the tray's labels from the language, the settings, the note counts and the library
 * window's state, and sends them to the tray. The functions that take no App only compute text,
 * and both the full set and the single-entry retitles go through them, so an entry reads the same
 * either way. The ones that take an App gather the state on the calling thread and post finished
 * strings to the main thread.
 */
#include "shell/tray_texts.hpp"

#include <fmt/format.h>

#include "app/app.hpp"
#include "base/hotkey_text.hpp"
#include "settings/settings_store.hpp"
#include "shell/secondary_windows.hpp"

namespace vq {
namespace {

std::string with_detail(std::string_view text, std::string_view detail) { return fmt::format("{} ({})", text, detail); }

AppSettings load(App& app) {
  return app.state().with_db([](Database& db) { return load_settings(db); });
}

// Texts reach the tray on the main thread, in the order they were asked for.
void set_texts(App& app, std::vector<std::pair<std::string, std::string>> texts) {
  auto& platform = app.platform();
  // The job may run after the caller has returned, so it owns its strings. The platform is held by
  // reference and has to outlive the queued job.
  platform.post_to_main([&platform, texts = std::move(texts)] {
    for (const auto& [id, text] : texts) platform.set_tray_item_text(id, text);
  });
}

}  // namespace

// Visible notes take precedence over stashed ones: 2 visible and 3 stashed give "Hide All Notes
// (2)", 0 and 3 give "Restore Notes (3)", and 0 and 0 give the plain text without a count.
std::string note_menu_text(UiLanguage language, NoteCounts counts) {
  if (counts.visible > 0)
    return with_detail(pick_ui_text(language, "隐藏全部便签", "Hide All Notes"), std::to_string(counts.visible));
  if (counts.stashed > 0)
    return with_detail(pick_ui_text(language, "恢复便签", "Restore Notes"), std::to_string(counts.stashed));
  return std::string(pick_ui_text(language, "显示/隐藏便签", "Show/Hide Notes"));
}

std::string quick_capture_menu_text(UiLanguage language, const AppSettings& settings) {
  return with_detail(pick_ui_text(language, "灵感录入", "Quick Capture"), accelerator_text(settings.hotkey_quick));
}

// The shortcut is shown only with the "open" wording; once the library shows, the entry reads as a
// plain focus command.
std::string library_menu_text(UiLanguage language, const AppSettings& settings, bool library_showing) {
  if (library_showing) return std::string(pick_ui_text(language, "聚焦灵感库窗口", "Focus Idea Library"));
  return with_detail(pick_ui_text(language, "打开灵感库", "Open Idea Library"),
                     accelerator_text(settings.hotkey_fragments));
}

TrayTexts tray_texts(UiLanguage language, const AppSettings& settings, NoteCounts notes, bool library_showing) {
  auto pick = [language](std::string_view zh, std::string_view en) {
    return std::string(pick_ui_text(language, zh, en));
  };
  return TrayTexts{
      .tooltip = pick("Velquist", "Velquist"),
      .show = pick("显示挂件", "Show Widget"),
      .note = note_menu_text(language, notes),
      .new_task = pick("新建任务", "New Task"),
      .idea_quick = quick_capture_menu_text(language, settings),
      .inspiration = library_menu_text(language, settings, library_showing),
      .settings = pick("设置", "Settings"),
      .quit = pick("退出", "Quit"),
      .skin_store = secondary_window_title(secondary_window(kSkinStoreLabel), language),
  };
}

platform::TrayMenu tray_menu(const TrayTexts& texts) {
  using namespace tray_ids;
  // The order here is the order on screen. The ids are what later retitles address, so they must
  // stay the ones used in `retitle_tray_items`.
  return platform::TrayMenu{texts.tooltip,
                            {{kShow, texts.show},
                             {kNote, texts.note},
                             {kNew, texts.new_task},
                             {kIdeaQuick, texts.idea_quick},
                             {kInspiration, texts.inspiration},
                             {kSettings, texts.settings},
                             {"", ""},
                             {kQuit, texts.quit}}};
}

bool library_window_showing(App& app) {
  auto state = app.platform().window_state(kIdeaLibraryWindow);
  // A failed state query counts as not showing, the same as a hidden window.
  return state && state->visible;
}

TrayTexts current_tray_texts(App& app) {
  NoteCounts notes = count_note_windows(app);
  bool showing = library_window_showing(app);
  return tray_texts(current_ui_language(app), load(app), notes, showing);
}

void refresh_note_menu_text(App& app) {
  set_texts(app, {{tray_ids::kNote, note_menu_text(current_ui_language(app), count_note_windows(app))}});
}

// The caller says whether the library shows; the window itself is not asked, unlike in
// `retitle_idea_items`.
void set_idea_menu_text(App& app, bool library_showing) {
  set_texts(app, {{tray_ids::kInspiration, library_menu_text(current_ui_language(app), load(app), library_showing)}});
}

void retitle_idea_items(App& app) {
  bool showing = library_window_showing(app);
  UiLanguage language = current_ui_language(app);
  AppSettings settings = load(app);
  set_texts(app, {{tray_ids::kIdeaQuick, quick_capture_menu_text(language, settings)},
                  {tray_ids::kInspiration, library_menu_text(language, settings, showing)}});
}

void retitle_tray_items(App& app) {
  TrayTexts t = current_tray_texts(app);
  using namespace tray_ids;
  // The tooltip is left out because its text is the same in every language.
  set_texts(app, {{kShow, t.show},
                  {kNote, t.note},
                  {kNew, t.new_task},
                  {kIdeaQuick, t.idea_quick},
                  {kInspiration, t.inspiration},
                  {kSettings, t.settings},
                  {kQuit, t.quit}});
  auto& platform = app.platform();
  platform.post_to_main([&platform, title = t.skin_store] {
    // Checked inside the job, since the window may have come or gone between the request and its
    // turn on the main thread.
    if (platform.has_window(kSkinStoreLabel)) (void)platform.set_title(kSkinStoreLabel, title);
  });
}

}  // namespace vq
