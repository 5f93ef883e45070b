#pragma once
// A start-up fix of the settings table: stored shortcuts still on a former
// default move to the current default. Idempotent; runs at every start.
#include <array>
#include <string>

#include "base/db.hpp"
#include "settings/settings_record.hpp"

namespace vq {

// The five shortcut settings, in the order every list of them follows (the
// position is the shortcut's action code): key, former default, default.
struct HotkeySetting {
  const char* key;
  const char* former;
  const char* current;
  std::string AppSettings::*field;
};
extern const std::array<HotkeySetting, 5> kHotkeySettings;

void migrate_hotkey_defaults(Database& db);

}  // namespace vq
