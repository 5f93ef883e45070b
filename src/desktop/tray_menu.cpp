/*
 * Shows the tray icon and carries out what is chosen in its menu. install_tray stores the quit
 * callback, gives the platform handlers that borrow `app`, and subscribes to note count and
 * language changes so the menu texts stay current; on_tray_menu_event maps an entry's id to its
 * action.
 */
#include "desktop/tray_menu.hpp"

#include <fmt/format.h>

#include "app/app.hpp"
#include "base/log.hpp"
#include "inspiration/idea_windows.hpp"
#include "inspiration/quick_capture.hpp"
#include "settings/settings_changes.hpp"
#include "shell/main_window.hpp"
#include "shell/note_windows.hpp"
#include "shell/shell_commands.hpp"
#include "shell/tray_texts.hpp"

namespace vq {
namespace {

// Set once at setup.
struct TrayActions {
  std::function<void()> quit;
};

}  // namespace

void on_tray_menu_event(App& app, const std::string& id) {
  using namespace tray_ids;
  if (id == kShow) {
    show_main_window(app);
  } else if (id == kNew) {
    show_main_window(app);
    emit_command(app, Json{{"type", "new-task"}});
  } else if (id == kSettings) {
    show_main_window(app);
    emit_command(app, Json{{"type", "open-settings"}});
  } else if (id == kIdeaQuick) {
    show_quick_capture(app);
  } else if (id == kInspiration) {
    show_idea_main(app);
  } else if (id == kNote) {
    toggle_notes(app);
  } else if (id == kQuit) {
    // The exit path saves the library window; the whiteboard is saved here.
    save_idea_canvas_state(app);
    // A copy is moved to the worker, so the stored callback stays usable if quitting is chosen
    // again.
    auto quit = app.part<TrayActions>().quit;
    app.workers().post(std::move(quit));
  }
}

void install_tray(App& app, std::function<void()> quit) {
  // Installed before the tray is shown, since choosing quit reads this part.
  app.install_part<TrayActions>(TrayActions{std::move(quit)});
  platform::TrayHandlers handlers;
  handlers.item_chosen = [&app](const std::string& id) { on_tray_menu_event(app, id); };
  handlers.activated = [&app] { show_main_window(app); };
  // Without an icon setup goes on, and the subscriptions below are still made.
  if (auto s = app.platform().show_tray(tray_menu(current_tray_texts(app)), std::move(handlers)); !s)
    log_line(fmt::format("[tray] no tray icon: {}", s.error()));

  on_note_count_change(app, [&app] { refresh_note_menu_text(app); });
  settings_changes(app).subscribe([](App& changed, const SettingsChange& change) {
    if (change.names("language")) retitle_tray_items(changed);
  });
}

}  // namespace vq
