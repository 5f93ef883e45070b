/*
 * Holds the five shortcuts with the platform and turns a reported press into an action.
 * register_hotkeys checks all texts, swaps the platform's registrations and publishes two tables
 * in the app's GlobalShortcuts part: accepted shortcuts, which on_global_shortcut looks up, and
 * refused ones, which a command returns. A settings change is tried out for real by the validator,
 * so the new set is already active when the change is accepted and the subscriber only has to
 * refresh titles. An action is a setting's index in kHotkeySettings, and that order ties texts,
 * names and cases together.
 */
#include "desktop/global_shortcuts.hpp"

#include <fmt/format.h>

#include <atomic>
#include <map>

#include "app/app.hpp"
#include "base/locked.hpp"
#include "base/log.hpp"
#include "base/record_json.hpp"
#include "desktop/desktop_texts.hpp"
#include "inspiration/idea_windows.hpp"
#include "inspiration/quick_capture.hpp"
#include "settings/hotkey_defaults.hpp"
#include "settings/settings_changes.hpp"
#include "shell/main_window.hpp"
#include "shell/shell_commands.hpp"
#include "shell/shell_state.hpp"
#include "shell/tray_texts.hpp"

namespace vq {

namespace {

// The map's value is the action index that act() takes. Each table is locked by itself.
struct GlobalShortcuts {
  // What the platform accepted at the last registration, by shortcut.
  Locked<std::map<Shortcut, std::size_t>> registered;
  Locked<std::vector<HotkeyConflict>> conflicts;
  std::atomic<bool> suspended{false};
};

GlobalShortcuts& shortcuts(App& app) { return app.part<GlobalShortcuts>(); }

std::string hotkey_error(std::string_view kind, std::string_view text, std::string_view detail) {
  return fmt::format("hotkey_error/{}/{}/{}", kind, text, detail);
}

HotkeyTexts texts_of(const AppSettings& settings) {
  HotkeyTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = settings.*kHotkeySettings[i].field;
  return texts;
}

// The case numbers are positions in kHotkeySettings; reordering that table without these cases
// would bind shortcuts to the wrong actions.
void act(App& app, std::size_t action) {
  switch (action) {
    case 0: {
      auto main = app.platform().window_state(kMainWindowLabel);
      if (main && main->visible) {
        std::string mode = shell_state(app).mode.get();
        // With the window visible the press flips the mode: "expanded" goes to "focus", and every
        // other mode goes to "expanded".
        apply_mode(app, mode == "expanded" ? "focus" : "expanded");
      } else {
        show_main_window(app);
      }
      break;
    }
    case 1:
      show_main_window(app);
      emit_command(app, Json{{"type", "new-task"}});
      break;
    case 2:
      show_quick_capture(app);
      break;
    case 3:
      show_idea_main(app);
      break;
    case 4:
      show_main_window(app);
      emit_command(app, Json{{"type", "open-search"}});
      break;
    default:
      break;
  }
}

// The patch's own texts are checked before anything is stored: the store
// would quietly put the default in place of a text that does not parse.
Status check_patch_texts(const Json& patch) {
  for (const auto& setting : kHotkeySettings) {
    if (!patch.contains(setting.key)) continue;
    const Json& value = patch[setting.key];
    // A value that is not a string is checked as an empty text.
    std::string text = value.is_string() ? normalize_hotkey(value.get<std::string>()) : std::string();
    if (!parse_hotkey(text)) return err(hotkey_error("bad", text, ""));
  }
  return {};
}

// Asked before a patch naming a shortcut is written: the new set is
// registered, and a refusal restores the old one.
Status validate_shortcut_change(App& app, const SettingsChange& change) {
  VQ_TRY(check_patch_texts(change.patch));
  HotkeyTexts old_texts = texts_of(change.before);
  HotkeyTexts new_texts = texts_of(change.after);
  // The outcome is dropped: the caller reports the failure that led here, not one from putting the
  // old set back.
  auto restore = [&] { (void)register_hotkeys(app, old_texts); };
  auto conflicts = register_hotkeys(app, new_texts);
  if (!conflicts) {
    restore();
    return conflicts.take_error();
  }
  for (const auto& conflict : *conflicts) {
    for (std::size_t i = 0; i < kHotkeySettings.size(); ++i) {
      // Only a conflict on a shortcut named in the patch refuses it. If another program already
      // holds the search combination, changing the new-task one still passes, and the search
      // conflict stays in the list.
      if (change.names(kHotkeySettings[i].key) && normalize_hotkey(new_texts[i]) == conflict.combo) {
        restore();
        return err(hotkey_error("occupied", conflict.combo, ""));
      }
    }
  }
  return {};
}

std::vector<std::string> hotkey_keys() {
  std::vector<std::string> keys;
  for (const auto& setting : kHotkeySettings) keys.emplace_back(setting.key);
  return keys;
}

}  // namespace

void to_json(Json& j, const HotkeyConflict& conflict) { write_record_json<HotkeyConflict>(j, conflict); }

const std::array<const char*, 5>& hotkey_action_names() {
  static const std::array<const char*, 5> names{texts::kActionToggleWidget, texts::kActionNewTask,
                                                texts::kActionQuickCapture, texts::kActionIdeaLibrary,
                                                texts::kActionSearch};
  return names;
}

// Works in two passes: the first only parses, so a "bad" or "dup" error leaves the platform and
// the tables as they were; the second replaces the set.
Result<std::vector<HotkeyConflict>> register_hotkeys(App& app, const HotkeyTexts& texts) {
  const auto& names = hotkey_action_names();
  std::array<Shortcut, 5> parsed;
  std::array<std::string, 5> normalized;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    normalized[i] = normalize_hotkey(texts[i]);
    auto shortcut = parse_hotkey(normalized[i]);
    if (!shortcut) return err(hotkey_error("bad", normalized[i], ""));
    // Compared with the earlier entries only, so the error names the first holder: equal texts at
    // 0 and 2 fail at 2 with names[0].
    for (std::size_t j = 0; j < i; ++j)
      if (parsed[j] == *shortcut) return err(hotkey_error("dup", normalized[i], names[j]));
    parsed[i] = *shortcut;
  }

  auto& platform = app.platform();
  if (auto s = platform.unregister_hotkeys(); !s)
    return err(fmt::format("{}：{}", texts::kUnregisterShortcutsFailed, s.error()));

  std::map<Shortcut, std::size_t> accepted;
  std::vector<HotkeyConflict> refused;
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    if (auto s = platform.register_hotkey(parsed[i]); s) {
      log_line(fmt::format("[hotkeys] 注册成功 {}", accelerator_text(normalized[i])));
      accepted.emplace(parsed[i], i);
    } else {
      log_line(fmt::format("[hotkeys] {} 被其他软件占用，跳过：{}", accelerator_text(normalized[i]), s.error()));
      refused.push_back(HotkeyConflict{normalized[i], names[i]});
    }
  }
  log_line(fmt::format("[hotkeys] 注册成功 {} 键，被占用未生效 {} 键", accepted.size(), refused.size()));
  // Both tables are replaced whole, so nothing of the former set remains in either.
  shortcuts(app).registered.set(std::move(accepted));
  shortcuts(app).conflicts.set(refused);
  return refused;
}

void on_global_shortcut(App& app, const Shortcut& shortcut) {
  if (shortcuts(app).suspended.load()) {
    log_line("[hotkeys] 事件到达但分发已挂起（录制中）");
    return;
  }
  std::string canonical = shortcut.canonical();
  log_line(fmt::format("[hotkeys] 事件到达 {}", canonical));
  // Only the index leaves the callback; act() runs after `with` has returned, not while the map is
  // in use.
  auto action = shortcuts(app).registered.with([&](const auto& map) -> std::optional<std::size_t> {
    auto it = map.find(shortcut);
    if (it == map.end()) return std::nullopt;
    return it->second;
  });
  if (!action) {
    log_line(fmt::format("[hotkeys] 事件 {} 无匹配动作（组合未注册成功或已改键）", canonical));
    return;
  }
  act(app, *action);
}

void install_global_shortcuts(App& app, const HotkeyTexts& stored) {
  // Installed first: the handler and register_hotkeys both reach this part through shortcuts().
  app.install_part<GlobalShortcuts>();
  app.platform().set_hotkey_handler([&app](const Shortcut& shortcut) { on_global_shortcut(app, shortcut); });
  (void)register_hotkeys(app, stored);
  settings_changes(app).add_validator(SettingsValidator{hotkey_keys(), validate_shortcut_change});
  settings_changes(app).subscribe([](App& changed, const SettingsChange& change) {
    for (const auto& setting : kHotkeySettings) {
      if (!change.names(setting.key)) continue;
      // One retitle covers the whole change, however many shortcuts it names.
      retitle_idea_items(changed);
      return;
    }
  });
}

void register_global_shortcut_commands(CommandTable& table) {
  table.add("hotkey_conflicts", CommandKind::Sync, [](CommandContext& ctx) -> Result<std::vector<HotkeyConflict>> {
    return shortcuts(ctx.app).conflicts.get();
  });
  table.add("hotkey_suspend", CommandKind::Sync, arg_of<arg::Flag>("suspend"),
            [](CommandContext& ctx, bool suspend) -> Status {
              // Only dispatch stops; the registrations stay in place, and their presses are logged
              // and dropped.
              shortcuts(ctx.app).suspended.store(suspend);
              return {};
            });
}

}  // namespace vq
