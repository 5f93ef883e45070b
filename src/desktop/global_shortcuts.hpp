#pragma once
// The five global shortcuts: registering them with the platform, the list of
// those another program holds, dispatching presses, suspending dispatch while
// the settings page records a combination, and the checked change of a
// shortcut setting (nothing is stored unless the new set could be held).
#include <array>
#include <string>
#include <vector>

#include "app/command_table.hpp"
#include "base/hotkey_text.hpp"
#include "base/json.hpp"
#include "base/record_fields.hpp"
#include "base/result.hpp"

namespace vq {

class App;

struct HotkeyConflict {
  std::string combo;   // the normalised text that could not be held
  std::string action;  // the action name of its setting
};

template <>
struct RecordFields<HotkeyConflict> {
  static constexpr std::string_view name = "HotkeyConflict";
  static constexpr auto fields = std::make_tuple(field("combo", &HotkeyConflict::combo, kRequired),
                                                 field("action", &HotkeyConflict::action, kRequired));
};
void to_json(Json& j, const HotkeyConflict& conflict);

// Shortcut texts in the order of kHotkeySettings.
using HotkeyTexts = std::array<std::string, 5>;

// "唤起 / 收起挂件", "全局新建任务", "灵感速记", "灵感库窗口", "全局搜索".
const std::array<const char*, 5>& hotkey_action_names();

// Setup: the empty tables, the platform's handler, the stored shortcuts
// registered (an error is dropped), the validator of shortcut changes and the
// tray's retitle on a change.
void install_global_shortcuts(App& app, const HotkeyTexts& stored);

// Tests every text ("hotkey_error/bad/{}/", "hotkey_error/dup/{}/{}") before
// anything changes; then replaces every registration. Shortcuts that cannot be
// held are logged and returned, the others stay registered.
Result<std::vector<HotkeyConflict>> register_hotkeys(App& app, const HotkeyTexts& texts);

// A press the platform reported.
void on_global_shortcut(App& app, const Shortcut& shortcut);

void register_global_shortcut_commands(CommandTable& table);

}  // namespace vq
