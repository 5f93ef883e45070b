#include "settings/settings_commands.hpp"

#include "app/app.hpp"
#include "settings/settings_store.hpp"

namespace vq {

void register_settings_commands(CommandTable& table) {
  table.add("get_settings", CommandKind::Sync, [](CommandContext& ctx) -> Result<Json> {
    auto settings = ctx.app.state().with_db([](Database& db) { return load_settings(db); });
    return settings_to_json_value(settings);
  });
}

}  // namespace vq
