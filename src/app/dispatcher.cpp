/*
 * Looks a command up by name and runs it on the calling thread (Sync) or on a worker that posts
 * its result back to the main thread (Async). Both paths go through run_guarded and answer.
 */
#include "app/dispatcher.hpp"

#include <memory>

#include "app/app.hpp"

namespace vq {
namespace {

// Moves the value out: a task list reply is as large as the store.
void answer(Result<JsonOut>&& result, const ReplyFn& reply) {
  if (result)
    reply(true, std::move(result).value());
  else
    reply(false, Json(result.error()));
}

// A std::exception from a body becomes an error result, so the caller is still answered.
Result<JsonOut> run_guarded(const CommandDef& def, CommandContext& ctx, const Payload& payload) {
  try {
    return def.run(ctx, payload);
  } catch (const std::exception& e) {
    return err(e.what());
  }
}

}  // namespace

std::string command_not_found_text(std::string_view name) { return fmt::format("Command {} not found", name); }

bool dispatch_command(App& app, std::string_view name, Payload payload, std::string window, ReplyFn reply) {
  const CommandDef* def = app.commands().find(name);
  if (!def) return false;
  if (def->kind == CommandKind::Sync) {
    CommandContext ctx{app, std::move(window)};
    answer(run_guarded(*def, ctx, payload), reply);
    return true;
  }
  auto shared_payload = std::make_shared<Payload>(std::move(payload));
  // The raw def pointer stays valid when more commands are added, because unordered_map never
  // moves its elements; app must outlive the job.
  app.workers().post([&app, def, shared_payload, window = std::move(window), reply = std::move(reply)]() mutable {
    CommandContext ctx{app, std::move(window)};
    auto result = std::make_shared<Result<JsonOut>>(run_guarded(*def, ctx, *shared_payload));
    app.platform().post_to_main([result, reply = std::move(reply)] { answer(std::move(*result), reply); });
  });
  return true;
}

}  // namespace vq
