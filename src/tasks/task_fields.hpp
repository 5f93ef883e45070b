/*
 * Describes each to-do record once, as a compile-time tuple that pairs a name with a member and
 * its flags. Generic code walks these tuples to read and write rows and JSON, so a new member
 * takes part only once it is listed here. Order matters: the array form knows a value by its
 * place, and moving an entry changes what stored arrays mean. Members whose column text differs
 * from their type in memory name a column form, a struct with read and to_sql.
 */
#pragma once
// The one field list of each record of the to-do model: the order of its JSON
// keys and of its columns, which keys a reader requires, which values may be
// left out at the end of the array form, and how a column stores a member.
// SQL, JSON writers and readers and the backup reader all follow these lists
// (base/record_sql.hpp, base/record_json.hpp, base/json_text_writer.hpp).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/record_fields.hpp"
#include "base/row_reader.hpp"
#include "tasks/task_columns.hpp"
#include "tasks/task_records.hpp"

namespace vq {

// "09:00,18:30" in the column, a list of times in the record.
struct RemindTimesColumn {
  static std::optional<std::vector<std::string>> read(RowReader& r, int col, const char* name) {
    // Unusable pieces vanish here, so saving a record that was read also removes them from the
    // stored text: "09:00, x" comes back as "09:00".
    return split_remind_times(r.opt_text(col, name));
  }
  static std::optional<std::string> to_sql(const std::optional<std::vector<std::string>>& times) {
    // Absent and empty stay apart on the way back: no list is stored as NULL, an empty list as "".
    if (!times) return std::nullopt;
    return join_remind_times(*times);
  }
};

// "1,3,5" in the column, a list of weekdays in the record.
struct WeekdaysColumn {
  static std::optional<std::vector<std::int64_t>> read(RowReader& r, int col, const char* name) {
    return split_weekdays(r.opt_text(col, name));
  }
  static std::optional<std::string> to_sql(const std::optional<std::vector<std::int64_t>>& days) {
    // The same split as for times: NULL for no list, "" for an empty one, which reads back as
    // empty.
    if (!days) return std::nullopt;
    return join_weekdays(*days);
  }
};

// Read back within 0..2 whatever was stored.
struct PriorityColumn {
  static std::int64_t read(RowReader& r, int col, const char* name) {
    // A stored 5 reads as 2 and a stored -1 as 0.
    return std::clamp<std::int64_t>(r.integer(col, name), 0, 2);
  }
  // Written as given; the range is applied on reading only, so the column can hold a value that
  // differs from the one read back.
  static std::int64_t to_sql(std::int64_t priority) { return priority; }
};

// The id alone is the key; task_id points to the owner, so a task can have several attachments.
template <>
struct RecordFields<TaskAttachment> {
  static constexpr std::string_view name = "TaskAttachment";
  static constexpr std::string_view table = "task_attachment";
  static constexpr auto fields = std::make_tuple(
      field("id", &TaskAttachment::id, kRequired | kKey),
      field("task_id", &TaskAttachment::task_id, kRequired),
      field("kind", &TaskAttachment::kind, kRequired),
      field("name", &TaskAttachment::name, kRequired),
      field("source_path", &TaskAttachment::source_path, kTrailing),
      field("local_path", &TaskAttachment::local_path, kTrailing),
      field("url", &TaskAttachment::url, kTrailing),
      field("position", &TaskAttachment::position, kRequired),
      field("created_at", &TaskAttachment::created_at, kRequired));
};

template <>
struct RecordFields<Task> {
  static constexpr std::string_view name = "Task";
  static constexpr std::string_view table = "tasks";
  // Three members are marked kInsertOnly: the completion flag and the two timestamps created_at
  // and completed_at. Completion has its own store call behind toggle_task. The weekday, time and
  // priority entries name their column forms; without them the lists would not be stored as
  // comma-separated text and the priority would not be clamped. Attachments have no column here,
  // since their rows lie in task_attachment, but they still hold a place in the JSON order.
  static constexpr auto fields = std::make_tuple(
      field("id", &Task::id, kRequired | kKey),
      field("title", &Task::title, kRequired),
      field("due_date", &Task::due_date),
      field("end_date", &Task::end_date, kTrailing),
      field("due_time", &Task::due_time),
      field("note", &Task::note, kRequired),
      field("is_completed", &Task::is_completed, kRequired | kInsertOnly),
      field("remind_enabled", &Task::remind_enabled, kRequired),
      field("notified_at", &Task::notified_at),
      field("snooze_until", &Task::snooze_until),
      field("repeat_type", &Task::repeat_type, kTrailing),
      field<WeekdaysColumn>("repeat_weekdays", &Task::repeat_weekdays, kTrailing),
      field("repeat_monthday", &Task::repeat_monthday, kTrailing),
      field<RemindTimesColumn>("remind_times", &Task::remind_times, kTrailing),
      field<PriorityColumn>("priority", &Task::priority, kTrailing),
      field("category", &Task::category, kTrailing),
      field("folder_id", &Task::folder_id, kTrailing),
      field("created_at", &Task::created_at, kRequired | kInsertOnly),
      field("completed_at", &Task::completed_at, kInsertOnly),
      field<NoColumn>("attachments", &Task::attachments, kTrailing));
};

template <>
struct RecordFields<Folder> {
  static constexpr std::string_view name = "Folder";
  static constexpr std::string_view table = "folders";
  // The key is also marked kAutoKey, unlike a task's id, which create_task makes and hands to the
  // store.
  static constexpr auto fields = std::make_tuple(
      field("id", &Folder::id, kRequired | kKey | kAutoKey),
      field("name", &Folder::name, kRequired),
      field("category", &Folder::category, kRequired),
      field("parent_id", &Folder::parent_id, kTrailing),
      field("sort_order", &Folder::sort_order, kTrailing),
      field("created_at", &Folder::created_at, kRequired));
};

template <>
struct RecordFields<TaskException> {
  static constexpr std::string_view name = "TaskException";
  static constexpr std::string_view table = "task_exceptions";
  // Task and date form the key together, so a task has at most one exception per date. The first
  // four members are required and the nine after them are all trailing, so an exception that only
  // marks a day done can be short in the array form. Priority uses the default column form here,
  // so PriorityColumn's clamp does not apply to it.
  static constexpr auto fields = std::make_tuple(
      field("task_id", &TaskException::task_id, kRequired | kKey),
      field("date", &TaskException::date, kRequired | kKey),
      field("is_done", &TaskException::is_done, kRequired),
      field("is_skipped", &TaskException::is_skipped, kRequired),
      field("title", &TaskException::title, kTrailing),
      field("due_time", &TaskException::due_time, kTrailing),
      field("note", &TaskException::note, kTrailing),
      field("priority", &TaskException::priority, kTrailing),
      field("category", &TaskException::category, kTrailing),
      field("remind_enabled", &TaskException::remind_enabled, kTrailing),
      field("moved_to", &TaskException::moved_to, kTrailing),
      field("notified_at", &TaskException::notified_at, kTrailing),
      field("snooze_until", &TaskException::snooze_until, kTrailing));
};

// No table is named, because cards live only in ReminderState; the list serves their JSON alone.
// Its order matches the one in which to_reminder_toast fills the card.
template <>
struct RecordFields<ReminderToast> {
  static constexpr std::string_view name = "ReminderToast";
  static constexpr auto fields = std::make_tuple(
      field("id", &ReminderToast::id),
      field("title", &ReminderToast::title),
      field("due_time", &ReminderToast::due_time),
      field("due_date", &ReminderToast::due_date),
      field("occurrence_date", &ReminderToast::occurrence_date),
      field("priority", &ReminderToast::priority),
      field("category", &ReminderToast::category),
      field("repeat_type", &ReminderToast::repeat_type));
};

}  // namespace vq
