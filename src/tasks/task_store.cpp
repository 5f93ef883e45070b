/*
 * Reads and changes task rows through cached statements, with the columns taken from the field
 * list of Task. Lists are read by stepping through the rows and handing each task to a callback,
 * its attachments coming from a map loaded beforehand or from a query per task. An update loads
 * the task, applies the patch to that copy, normalises and writes it, then loads it again for the
 * reply. Nothing here takes the database lock, and only deletion opens a transaction of its own.
 */
#include "tasks/task_store.hpp"

#include <algorithm>
#include <chrono>

#include "base/record_sql.hpp"
#include "base/text_trim.hpp"
#include "base/time.hpp"
#include "tasks/attachment_store.hpp"
#include "tasks/task_columns.hpp"
#include "tasks/task_texts.hpp"
#include "tasks/task_validate.hpp"

namespace vq {
namespace {

constexpr std::int64_t kDefaultSnoozeMinutes = 15;
// A year: far beyond any snooze a user means, and far inside the clock's range.
constexpr std::int64_t kMaxSnoozeMinutes = 366 * 24 * 60;

// Applies a three-state patch field with a validator; a bad value is `error`.
Status apply_checked_date(const Clearable<std::string>& field, std::optional<std::string>& target,
                          std::optional<std::string> (*check)(std::string_view), const char* error) {
  // An absent field keeps the target, and null clears it without asking the validator.
  if (!field) return {};
  if (!*field) {
    target.reset();
    return {};
  }
  auto v = check(**field);
  // Returns before the target is touched, so a bad value never replaces a good one.
  if (!v) return err(error);
  target = std::move(v);
  return {};
}

template <class T>
void apply_clearable(const Clearable<T>& field, std::optional<T>& target) {
  // The inner optional is copied whole: null arrives as an empty one and clears the target.
  // Nothing is validated here.
  if (field) target = *field;
}

// Every column but the id and those only a new row or the completion sets.
Status write_task(Database& db, const Task& t) { return write_row(db, t, record_sql::Use::Update); }

}  // namespace

std::string select_tasks(std::string_view tail) { return select_sql<Task>(tail); }

// Expects a statement made from select_tasks, since the columns are read by that list. Attachments
// have no column and stay empty.
Result<Task> map_task_row(const Statement& row) { return read_row<Task>(row); }

// Gives nullopt for a missing task, a failed query and an unreadable row alike, so callers report
// all three as "not found".
std::optional<Task> load_task(Database& db, std::string_view id) {
  std::optional<Task> task;
  {
    // The inner scope ends this statement before the attachments are queried.
    auto st = db.prepare_cached(select_tasks("WHERE id = ?1"));
    if (!st) return std::nullopt;
    st->bind(1, id);
    auto row = st->step();
    if (!row || !row.value()) return std::nullopt;
    auto t = map_task_row(*st);
    if (!t) return std::nullopt;
    task = std::move(t).value();
  }
  // The task alone still answers the command that changed it; the lists
  // (reply of list_tasks, the event) refuse what they cannot read.
  if (auto attachments = list_task_attachments(db, id)) task->attachments = std::move(attachments).value();
  return task;
}

Status for_each_task_row(Database& db, const std::function<void(std::size_t)>& count,
                         const std::function<void(Task&)>& each) {
  auto n = db.count_rows("tasks");
  if (!n) return n.take_error();
  // The count includes rows that turn out unreadable: with 5 rows and one of them bad, `count`
  // gets 5 and `each` runs 4 times.
  count(n.value());
  auto st = db.prepare_cached(select_tasks("ORDER BY created_at ASC"));
  if (!st) return st.take_error();
  for (;;) {
    auto row = st->step();
    if (!row) return row.take_error();
    if (!row.value()) return {};
    auto t = map_task_row(*st);
    // Only a row that cannot be mapped is skipped; a failing step above ends the whole read with
    // an error.
    if (!t) continue;
    each(*t);
  }
}

Status for_each_task(Database& db, const std::function<void(std::size_t)>& count,
                     const std::function<void(Task&)>& each) {
  // Loaded before the first row, so a failure here means that neither callback has run.
  auto attachments = load_all_task_attachments(db);
  if (!attachments) return attachments.take_error();
  return for_each_task_row(db, count, [&](Task& t) {
    // Moved out of the map, as a task id is a key and its list is needed only once. A task without
    // an entry keeps its empty list.
    if (auto it = attachments->find(t.id); it != attachments->end()) t.attachments = std::move(it->second);
    each(t);
  });
}

Status for_each_task_read_alone(Database& db, const std::function<void(Task&)>& each) {
  // The callback returns nothing, so the first attachment error is kept here until the rows are
  // done.
  Status failed;
  VQ_TRY(for_each_task_row(
      db, [](std::size_t) {},
      [&](Task& t) {
        // A Status tests false when it holds an error. The row loop cannot be stopped from inside,
        // so the remaining rows are still read but no longer handed on.
        if (!failed) return;
        auto attachments = list_task_attachments(db, t.id);
        if (!attachments) {
          failed = attachments.take_error();
          return;
        }
        t.attachments = std::move(attachments).value();
        each(t);
      }));
  return failed;
}

Result<std::vector<Task>> load_tasks(Database& db) {
  std::vector<Task> tasks;
  // Sized first: growing moves every task again, and they are large.
  VQ_TRY(for_each_task(
      db, [&](std::size_t n) { tasks.reserve(n); }, [&](Task& t) { tasks.push_back(std::move(t)); }));
  return tasks;
}

Status task_exists(Database& db, std::string_view id) {
  auto st = db.prepare_cached("SELECT COUNT(*) FROM tasks WHERE id = ?1");
  if (!st) return st.take_error();
  st->bind(1, id);
  auto row = st->step();
  if (!row) return row.take_error();
  // COUNT gives a row even when nothing matches, so the number has to be tested as well.
  if (!row.value() || st->integer(0) == 0) return err(texts::kTaskNotFound);
  return {};
}

Status check_task_folder(Database& db, std::int64_t folder_id, std::string_view category) {
  auto st = db.prepare_cached("SELECT category FROM folders WHERE id = ?1");
  if (!st) return err(texts::kFolderNotFound);
  st->bind(1, folder_id);
  auto row = st->step();
  // A failed query and a missing folder give the same message.
  if (!row || !row.value() || !st->is_text(0)) return err(texts::kFolderNotFound);
  if (st->text(0) != category) return err(texts::kFolderListMismatch);
  return {};
}

Result<Task> insert_task(Database& db, const std::string& id, const TaskInput& in) {
  // A title that is blank after trimming is refused here, whereas an update ignores it.
  auto title = trim_title(in.title);
  if (title.empty()) return err(texts::kTaskTitleEmpty);
  Task t;
  t.id = id;
  t.title = std::string(title);
  // Bad dates and times are dropped here; only an update reports them.
  t.due_date = validate_optional_date(in.due_date);
  t.end_date = validate_optional_date(in.end_date);
  t.due_time = validate_optional_time(in.due_time);
  t.note = in.note.value_or("");
  t.remind_enabled = in.remind_enabled.value_or(true);
  t.priority = in.priority.value_or(0);
  t.category = in.category.value_or("other");
  t.repeat_type = in.repeat_type;
  t.repeat_weekdays = in.repeat_weekdays;
  t.repeat_monthday = in.repeat_monthday;
  t.remind_times = in.remind_times;
  t.created_at = now_timestamp();
  // Runs before the folder test, so the folder is compared with the category that will be stored.
  normalize_task(t);
  if (in.folder_id) {
    VQ_TRY(check_task_folder(db, *in.folder_id, t.category));
    t.folder_id = in.folder_id;
  }
  VQ_TRY(write_row(db, t, record_sql::Use::Insert));
  // The task as built, not read back; its attachments are empty.
  return t;
}

// All changes go to a loaded copy, and each refused value returns before write_task, so a rejected
// patch leaves the row as it was.
Result<Task> update_task_row(Database& db, std::string_view id, const TaskPatch& p) {
  auto loaded = load_task(db, id);
  if (!loaded) return err(texts::kTaskNotFound);
  Task t = std::move(*loaded);
  if (p.title) {
    auto title = trim_title(*p.title);
    if (!title.empty()) t.title = std::string(title);  // a blank title keeps the old one
  }
  // These checks run in a fixed order, so with several bad values the due date is reported first,
  // then the end date, then the time.
  VQ_TRY(apply_checked_date(p.due_date, t.due_date, validate_date, texts::kInvalidDate));
  VQ_TRY(apply_checked_date(p.end_date, t.end_date, validate_date, texts::kInvalidEndDate));
  VQ_TRY(apply_checked_date(p.due_time, t.due_time, validate_time, texts::kInvalidTime));
  apply_clearable(p.remind_times, t.remind_times);
  if (p.note) t.note = *p.note;
  if (p.remind_enabled) t.remind_enabled = *p.remind_enabled;
  // An empty text clears the repeat type just as null does.
  if (p.repeat_type) {
    if (*p.repeat_type && !(*p.repeat_type)->empty())
      t.repeat_type = **p.repeat_type;
    else
      t.repeat_type.reset();
  }
  apply_clearable(p.repeat_weekdays, t.repeat_weekdays);
  apply_clearable(p.repeat_monthday, t.repeat_monthday);
  // Out-of-range values are pulled in rather than refused: 5 becomes 2 and -1 becomes 0.
  if (p.priority) t.priority = std::clamp<std::int64_t>(*p.priority, 0, 2);
  if (p.category) t.category = *p.category;
  // The folder test sees the list as sent, before normalising.
  if (p.folder_id && !*p.folder_id) {
    t.folder_id.reset();
  } else if (p.folder_id) {
    // A folder named in the patch must fit or the whole patch fails. A folder the task already had
    // is dropped instead: changing only the category from "work" to "personal" takes the task out
    // of its "work" folder.
    VQ_TRY(check_task_folder(db, **p.folder_id, t.category));
    t.folder_id = **p.folder_id;
  } else if (t.folder_id && !check_task_folder(db, *t.folder_id, t.category)) {
    t.folder_id.reset();  // the folder is gone or belongs to another list now
  }
  if (p.touches_reminders) {
    // A patch of the title alone never gets here and keeps both values.
    t.notified_at.reset();
    t.snooze_until.reset();
  }
  normalize_task(t);
  VQ_TRY(write_task(db, t));
  // Read again so the reply shows the stored columns together with the attachments.
  auto stored = load_task(db, id);
  if (!stored) return err(texts::kTaskNotFound);
  return std::move(*stored);
}

// An UPDATE that matches no row still succeeds, so an unknown id is noticed only when the task is
// loaded afterwards. Completing a task twice renews its completed_at.
Result<Task> set_task_completed(Database& db, std::string_view id, bool completed) {
  auto st = db.prepare_cached("UPDATE tasks SET is_completed = ?2, completed_at = ?3 WHERE id = ?1");
  if (!st) return st.take_error();
  st->bind(1, id).bind(2, completed);
  if (completed)
    st->bind(3, now_timestamp());
  else
    st->bind(3, nullptr);
  VQ_TRY(st->run());
  auto task = load_task(db, id);
  if (!task) return err(texts::kTaskNotFound);
  return std::move(*task);
}

std::string snooze_until_from_now(std::optional<std::int64_t> minutes) {
  // Clamped before it is added to the clock, so a huge number cannot overflow the time: absent
  // gives 15, 0 and -5 give 1, and 1000000 gives 527040.
  auto length = std::clamp<std::int64_t>(minutes.value_or(kDefaultSnoozeMinutes), 1, kMaxSnoozeMinutes);
  return format_timestamp(std::chrono::system_clock::now() + std::chrono::minutes(length));
}

Status snooze_task_row(Database& db, std::string_view id, std::optional<std::int64_t> minutes) {
  auto st = db.prepare_cached("UPDATE tasks SET snooze_until = ?2 WHERE id = ?1");
  if (!st) return st.take_error();
  st->bind(1, id).bind(2, snooze_until_from_now(minutes));
  VQ_TRY(st->run());
  // The count of changed rows is what tells an unknown id from a snoozed task.
  if (db.changes() == 0) return err(texts::kTaskNotFound);
  return {};
}

// Deleting an unknown id succeeds, since neither DELETE has to match a row.
Status delete_task_rows(Database& db, const std::filesystem::path& tasks_dir, std::string_view id) {
  {
    auto tx = Transaction::begin(db);
    if (!tx) return tx.take_error();
    // Both statements take the task id as ?1, so one loop can bind and run them.
    for (const char* sql : {"DELETE FROM tasks WHERE id = ?1", "DELETE FROM task_exceptions WHERE task_id = ?1"}) {
      auto st = db.prepare_cached(sql);
      if (!st) return st.take_error();
      st->bind(1, id);
      VQ_TRY(st->run());
    }
    VQ_TRY(tx->commit());
  }
  // After the commit, still under the lock: no reader sees the attachments
  // of a task that is gone.
  delete_task_attachments(tasks_dir, db, id);
  return {};
}

}  // namespace vq
