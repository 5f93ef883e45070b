#include "app/commands.hpp"

#include "settings/settings_commands.hpp"

namespace vq {

void register_all_commands(CommandTable& table) {
  register_settings_commands(table);
}

}  // namespace vq
