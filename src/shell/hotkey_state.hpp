#pragma once
// The shortcut service's shared records: what is registered, and what another
// program already holds.
#include <string>
#include <unordered_map>
#include <vector>

#include "base/locked.hpp"
#include "shell/hotkey_text.hpp"

namespace vq {

// Action codes in the order of the five shortcut settings.
enum class HotkeyAction : int { Toggle = 0, NewTask = 1, QuickCapture = 2, IdeaLibrary = 3, Search = 4 };

struct HotkeyConflict {
  std::string combo;   // normalised shortcut text
  std::string action;  // action name, e.g. "唤起 / 收起挂件"
};

using HotkeyMap = Locked<std::unordered_map<Shortcut, HotkeyAction, ShortcutHash>>;
using HotkeyConflicts = Locked<std::vector<HotkeyConflict>>;

}  // namespace vq
