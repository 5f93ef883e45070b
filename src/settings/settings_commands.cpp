#include "settings/settings_commands.hpp"

#include <optional>

#include "app/app.hpp"
#include "app/event_names.hpp"
#include "settings/settings_changes.hpp"
#include "settings/settings_store.hpp"

namespace vq {
namespace {

AppSettings load(App& app) {
  return app.state().with_db([](Database& db) { return load_settings(db); });
}

bool names_any(const Json& patch, const std::vector<std::string>& keys) {
  for (const auto& key : keys)
    if (patch.contains(key)) return true;
  return false;
}

}  // namespace

// The database lock is taken for each store access only, never across a
// validator or subscriber: they work windows, shortcuts and desktop entries.
Result<AppSettings> update_settings(App& app, const Json& patch) {
  SettingsChanges& changes = settings_changes(app);
  AppSettings before = load(app);

  Json written = patch;
  std::optional<std::string> refused;
  if (patch.is_object()) {
    for (const auto& validator : changes.validators()) {
      if (!names_any(written, validator.keys)) continue;
      AppSettings proposed = app.state().with_db([&](Database& db) { return preview_settings_patch(db, written); });
      Status s = validator.check(app, SettingsChange{before, proposed, written});
      if (s) continue;
      refused = s.error();
      for (const auto& key : validator.keys) written.erase(key);
      break;
    }
  }

  // A write the database refused is the answer: the page must not show a
  // change that was never stored (a full disk, a read-only file).
  auto stored = app.state().with_db([&](Database& db) { return write_settings_patch(db, written); });
  if (!stored) return stored.take_error();
  const AppSettings& after = stored.value();
  if (patch.is_object() && !refused) {
    for (const auto& subscriber : changes.subscribers()) subscriber(app, SettingsChange{before, after, patch});
  }

  AppSettings answer = load(app);
  emit_settings_changed(app, answer);
  if (refused) return err(*refused);
  return answer;
}

void emit_settings_changed(App& app, const AppSettings& settings) {
  app.emit(events::kSettingsChanged, settings_to_json_value(settings));
}

void register_settings_commands(CommandTable& table) {
  table.add("get_settings", CommandKind::Sync,
            [](CommandContext& ctx) -> Result<AppSettings> { return load(ctx.app); });
  table.add("update_settings", CommandKind::Sync, arg_of<arg::Raw>("patch"),
            [](CommandContext& ctx, Json patch) { return update_settings(ctx.app, patch); });
  table.add("build_channel", CommandKind::Sync,
            [](CommandContext&) -> Result<std::string> { return std::string("default"); });
}

}  // namespace vq
