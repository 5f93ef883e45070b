/*
 * Registers the commands that change a single occurrence and hands each one to its exception store
 * function through change_tasks. The handlers check nothing themselves: a missing task, a one-off
 * task or a bad target date comes back as the error of the store function. The arguments of each
 * command are declared in the order of the handler's parameters.
 */
#include "tasks/exception_store.hpp"
#include "tasks/task_commands.hpp"
#include "tasks/task_events.hpp"

namespace vq {

// One occurrence of a series, addressed by the task id and its own date.
void register_occurrence_commands(CommandTable& table) {
  table.add("skip_occurrence", CommandKind::Sync, arg_of<arg::Id>("id"), arg_of<arg::Text>("date"),
            [](CommandContext& ctx, std::string id, std::string date) {
              return change_tasks(ctx.app, [&](Database& db) { return skip_occurrence_row(db, id, date); });
            });

  table.add("toggle_occurrence", CommandKind::Sync, arg_of<arg::Id>("id"), arg_of<arg::Text>("date"),
            arg_of<arg::Flag>("completed"), [](CommandContext& ctx, std::string id, std::string date, bool completed) {
              // completed is the state to store, not a request to flip it, so sending true twice
              // leaves the occurrence done.
              return change_tasks(ctx.app, [&](Database& db) { return set_occurrence_done(db, id, date, completed); });
            });

  table.add("snooze_occurrence", CommandKind::Sync, arg_of<arg::Id>("id"), arg_of<arg::Text>("date"),
            arg_of<arg::OptInteger>("minutes"),
            [](CommandContext& ctx, std::string id, std::string date, std::optional<std::int64_t> minutes) {
              return change_tasks(ctx.app, [&](Database& db) { return snooze_occurrence_row(db, id, date, minutes); });
            });

  table.add("update_occurrence", CommandKind::Sync, arg_of<arg::Id>("id"), arg_of<arg::Text>("date"),
            arg_of<arg::Record<OccurrenceInput>>("fields"),
            [](CommandContext& ctx, std::string id, std::string date, OccurrenceInput fields) {
              // Not a partial edit: apart from due_time, an optional field left out is stored as
              // its default, so the sender must pass each value it wants to keep.
              return change_tasks(ctx.app, [&](Database& db) { return update_occurrence_row(db, id, date, fields); });
            });

  table.add("move_occurrence", CommandKind::Sync, arg_of<arg::Id>("id"), arg_of<arg::Text>("from"),
            arg_of<arg::Text>("to"), [](CommandContext& ctx, std::string id, std::string from, std::string to) {
              // from is the occurrence's date in the series, even after an earlier move; the date
              // it was moved to would address a different row.
              return change_tasks(ctx.app, [&](Database& db) { return move_occurrence_row(db, id, from, to); });
            });
}

}  // namespace vq
