/*
 * Puts the four note commands into the command table. Each handler takes its declared arguments by
 * value and passes them, with the app from the context, to one note-window function.
 */
#include "shell/note_commands.hpp"

#include "app/app.hpp"
#include "shell/note_windows.hpp"

namespace vq {

void register_note_commands(CommandTable& table) {
  using K = CommandKind;
  // Window work, so all four run on the main thread.
  table.add("note_open", K::Sync, arg_of<arg::OptText>("scope"), arg_of<arg::OptText>("anchor"),
            [](CommandContext& ctx, std::optional<std::string> scope, std::optional<std::string> anchor) {
              return open_note(ctx.app, std::move(scope), std::move(anchor));
            });
  // The patch goes on as raw JSON; its members are not checked here.
  table.add("note_patch", K::Sync, arg_of<arg::Text>("label"), arg_of<arg::Raw>("patch"),
            [](CommandContext& ctx, std::string label, Json patch) { return patch_note(ctx.app, label, patch); });
  // The empty Status is success whatever the label, so the caller learns nothing of the outcome.
  table.add("note_drag", K::Sync, arg_of<arg::Text>("label"), [](CommandContext& ctx, std::string label) -> Status {
    drag_note(ctx.app, label);
    return {};
  });
  table.add("note_close", K::Sync, arg_of<arg::Text>("label"), [](CommandContext& ctx, std::string label) -> Status {
    close_note(ctx.app, label);
    return {};
  });
}

}  // namespace vq
