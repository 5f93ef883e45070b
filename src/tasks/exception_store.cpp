/*
 * Stores how single dates of a recurring task differ from the series. A change checks that the
 * task is a series, takes the stored row or a fresh one, sets its own fields and upserts the
 * entire row, so what earlier changes stored in other fields is kept. Because that is a read
 * followed by a separate write, the caller's lock has to cover both. The reads share one column
 * list and one row mapper.
 */
#include "tasks/exception_store.hpp"

#include <algorithm>

#include "base/record_sql.hpp"
#include "base/text_trim.hpp"
#include "tasks/occurrence_rule.hpp"
#include "tasks/task_columns.hpp"
#include "tasks/task_store.hpp"
#include "tasks/task_texts.hpp"
#include "tasks/task_validate.hpp"

namespace vq {
namespace {

// The shared shape: the task must be a series, then the row is changed and
// written back.
template <class F>
Status change_occurrence(Database& db, std::string_view id, std::string_view date, F&& change) {
  // Checked before anything is written, so a missing or one-off task gets no exception row.
  auto task = load_recurring_task(db, id);
  if (!task) return task.take_error();
  auto row = get_exception(db, id, date).value_or(fresh_exception(id, date));
  // change cannot report an error. Operations that must also check their input, such as a move or
  // an edit, therefore spell out the same steps themselves.
  change(row);
  return upsert_exception(db, row);
}

}  // namespace

std::string select_exceptions(std::string_view tail) { return select_sql<TaskException>(tail); }

Result<TaskException> map_exception_row(const Statement& row) { return read_row<TaskException>(row); }

// Gives nothing for a missing row and equally for a failed query or an unreadable row; callers
// cannot tell these apart.
std::optional<TaskException> get_exception(Database& db, std::string_view task_id, std::string_view date) {
  auto st = db.prepare_cached(select_exceptions("WHERE task_id = ?1 AND date = ?2"));
  if (!st) return std::nullopt;
  st->bind(1, task_id).bind(2, date);
  auto row = st->step();
  if (!row || !row.value()) return std::nullopt;
  auto e = map_exception_row(*st);
  if (!e) return std::nullopt;
  return std::move(e).value();
}

// each receives a record that lives for one round of the loop, so it may move from it, as
// load_exceptions does. If a later step fails, the earlier rows have already been handed over.
Status for_each_exception(Database& db, const std::function<void(TaskException&)>& each) {
  auto st = db.prepare_cached(select_exceptions("ORDER BY date ASC"));
  if (!st) return st.take_error();
  for (;;) {
    auto row = st->step();
    if (!row) return row.take_error();
    if (!row.value()) return {};
    if (auto e = map_exception_row(*st)) each(*e);
  }
}

Result<std::vector<TaskException>> load_exceptions(Database& db) {
  std::vector<TaskException> out;
  VQ_TRY(for_each_exception(db, [&](TaskException& e) { out.push_back(std::move(e)); }));
  return out;
}

Status upsert_exception(Database& db, const TaskException& e) { return write_row(db, e, record_sql::Use::Upsert); }

TaskException fresh_exception(std::string_view task_id, std::string_view date) {
  TaskException e;
  e.task_id = std::string(task_id);
  e.date = std::string(date);
  return e;
}

Result<Task> load_recurring_task(Database& db, std::string_view id) {
  auto task = load_task(db, id);
  if (!task) return err(texts::kTaskNotFound);
  // A repeat type the store would not have written reads as a one-off task.
  if (!is_series(*task)) return err(texts::kTaskNotRecurring);
  return std::move(*task);
}

Status skip_occurrence_row(Database& db, std::string_view id, std::string_view date) {
  return change_occurrence(db, id, date, [](TaskException& e) {
    e.is_skipped = true;
    e.is_done = false;  // skipping a ticked-off occurrence un-ticks it
  });
}

Status set_occurrence_done(Database& db, std::string_view id, std::string_view date, bool completed) {
  // Leaves is_skipped as it is, whereas skipping clears is_done.
  return change_occurrence(db, id, date, [&](TaskException& e) { e.is_done = completed; });
}

Status move_occurrence_row(Database& db, std::string_view id, std::string_view from, std::string_view to) {
  auto task = load_recurring_task(db, id);
  if (!task) return task.take_error();
  auto target = validate_date(to);
  if (!target) return err(texts::kInvalidTargetDate);
  auto stored = get_exception(db, id, from);
  if (*target == from) {
    // Back onto its own date: undo an earlier move; nothing to write otherwise.
    if (!stored || !stored->moved_to) return {};
    stored->moved_to.reset();
    return upsert_exception(db, *stored);
  }
  // The row stays keyed by the series date. Moving the 6th to the 8th stores date 6th with
  // moved_to 8th, and a further move to the 9th must again name the 6th and replaces moved_to.
  auto row = stored.value_or(fresh_exception(id, from));
  row.moved_to = std::move(target);
  return upsert_exception(db, row);
}

Status snooze_occurrence_row(Database& db, std::string_view id, std::string_view date,
                             std::optional<std::int64_t> minutes) {
  return change_occurrence(db, id, date, [&](TaskException& e) { e.snooze_until = snooze_until_from_now(minutes); });
}

Status update_occurrence_row(Database& db, std::string_view id, std::string_view date, const OccurrenceInput& in) {
  auto task = load_recurring_task(db, id);
  if (!task) return task.take_error();
  auto title = trim_title(in.title);
  if (title.empty()) return err(texts::kTaskTitleEmpty);
  // Three cases: a missing time keeps the stored override, an empty one is stored as "" and any
  // other text must pass validate_time.
  std::optional<std::string> due_time;
  if (in.due_time) {
    if (in.due_time->empty()) {
      due_time = "";  // the occurrence has no time
    } else {
      due_time = validate_time(*in.due_time);
      if (!due_time) return err(texts::kTimeFormatHhMm);
    }
  }
  // The input checks are done by now, so a refused edit writes nothing. The done, skipped, moved
  // and snoozed state of a stored row is carried over.
  auto row = get_exception(db, id, date).value_or(fresh_exception(id, date));
  row.title = std::string(title);
  if (due_time) row.due_time = std::move(due_time);
  // From here on a missing field does not keep its stored value but is written as its default.
  row.note = in.note.value_or("");
  // Out-of-range values are pulled to the nearest bound: 5 becomes 2 and -1 becomes 0.
  row.priority = std::clamp<std::int64_t>(in.priority.value_or(0), 0, 2);
  row.category = in.category.value_or("other");
  row.remind_enabled = in.remind_enabled.value_or(true);
  return upsert_exception(db, row);
}

}  // namespace vq
