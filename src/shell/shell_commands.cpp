#include "shell/shell_commands.hpp"

#include "app/app.hpp"
#include "shell/open_path.hpp"

namespace vq {

void register_shell_commands(CommandTable& table) {
  // Synchronous: the desktop launch happens on the main thread.
  table.add("open_path", CommandKind::Sync, arg_of<arg::Text>("raw"),
            [](CommandContext& ctx, std::string raw) { return open_path(ctx.app.platform(), raw); });
}

}  // namespace vq
