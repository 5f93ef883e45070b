#include "data/data_dir_commands.hpp"

#include "app/app.hpp"

namespace vq {

void register_data_dir_commands(CommandTable& table) {
  // No lock and nothing created: only where the folders are.
  table.add("get_data_info", CommandKind::Async, [](CommandContext& ctx) -> Result<Json> {
    DataDir& dirs = ctx.app.data_dir();
    Json info = Json::object();
    info["current"] = dirs.current().string();
    info["default"] = dirs.default_dir().string();
    info["isCustom"] = dirs.custom_dir().has_value();
    return info;
  });
}

}  // namespace vq
