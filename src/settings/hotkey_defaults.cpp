/*
 * Collects the stored shortcuts first, then walks the table in order and rewrites one row at a
 * time. A shortcut has the same index in the table, in `stored` and in `effective`.
 */
#include "settings/hotkey_defaults.hpp"

#include <array>
#include <optional>
#include <string>

#include "base/hotkey_text.hpp"
#include "base/json.hpp"
#include "settings/settings_store.hpp"

namespace vq {

const std::array<HotkeySetting, 5> kHotkeySettings{{
    {"hotkey_toggle", "ctrl+space", "alt+q", &AppSettings::hotkey_toggle},
    {"hotkey_new", "ctrl+n", "alt+t", &AppSettings::hotkey_new},
    {"hotkey_quick", "ctrl+m", "alt+c", &AppSettings::hotkey_quick},
    {"hotkey_fragments", "ctrl+shift+m", "alt+g", &AppSettings::hotkey_fragments},
    {"hotkey_search", "alt+s", "alt+f", &AppSettings::hotkey_search},
}};

void migrate_hotkey_defaults(Database& db) {
  std::array<std::optional<std::string>, 5> stored;
  {
    // The inner block destroys this statement before the updates below run.
    auto stmt = db.prepare(
        "SELECT key, value FROM settings WHERE key IN "
        "('hotkey_toggle', 'hotkey_new', 'hotkey_quick', 'hotkey_fragments', 'hotkey_search')");
    if (!stmt) return;
    for (;;) {
      auto r = stmt->step();
      if (!r || !r.value()) break;
      if (!stmt->is_text(0) || !stmt->is_text(1)) continue;
      auto value = parse_json(stmt->text(1));
      if (!value || !value->is_string()) continue;
      for (size_t i = 0; i < kHotkeySettings.size(); ++i)
        if (stmt->text(0) == kHotkeySettings[i].key) stored[i] = value->get<std::string>();
    }
  }
  bool any = false;
  std::array<std::string, 5> effective;
  for (size_t i = 0; i < 5; ++i) {
    any = any || stored[i].has_value();
    // A shortcut without a usable row counts as its current default, so it can block another from
    // moving there.
    effective[i] = stored[i].value_or(kHotkeySettings[i].current);
  }
  if (!any) return;
  for (size_t i = 0; i < 5; ++i) {
    if (normalize_hotkey(effective[i]) != kHotkeySettings[i].former) continue;
    std::string target = normalize_hotkey(kHotkeySettings[i].current);
    bool taken = false;
    // With hotkey_toggle on "ctrl+space" and hotkey_new on "alt+q", the toggle stays put, because
    // moving it would give two actions one shortcut.
    for (size_t j = 0; j < 5; ++j)
      if (j != i && normalize_hotkey(effective[j]) == target) taken = true;
    if (taken) continue;
    auto upd = db.prepare(kSettingsUpsertSql);
    if (upd) (void)upd->bind(1, kHotkeySettings[i].key).bind(2, to_compact(Json(kHotkeySettings[i].current))).run();
    // Later rounds must compare against the new value, not the replaced one.
    effective[i] = kHotkeySettings[i].current;
  }
}

}  // namespace vq
