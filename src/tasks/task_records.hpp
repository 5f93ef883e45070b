#pragma once
// The records of the to-do model, each with its one field list: the order of
// its JSON keys and of its columns, which keys a reader requires, which values
// may be left out at the end of the array form, and how a column stores a
// member. SQL, JSON writers and readers and the backup reader all follow
// these lists (base/record_sql.hpp, base/record_json.hpp,
// base/json_text_writer.hpp). Every key is always written, in field order: an
// absent value as null, an empty list as [].
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/json.hpp"
#include "base/record_fields.hpp"

namespace vq {

// The three lists a task or folder belongs to, in display order.
inline constexpr const char* kListNames[] = {"work", "personal", "other"};
bool is_list_name(std::string_view text);

struct TaskAttachment {
  std::string id;
  std::string task_id;
  std::string kind;  // "image", "file" or "link"
  std::string name;
  std::optional<std::string> source_path;
  std::optional<std::string> local_path;  // relative to the tasks folder
  std::optional<std::string> url;
  std::int64_t position = 0;
  std::string created_at;
};

struct Task {
  std::string id;
  std::string title;
  std::optional<std::string> due_date;
  std::optional<std::string> end_date;
  std::optional<std::string> due_time;
  std::string note;
  bool is_completed = false;
  bool remind_enabled = true;
  std::optional<std::string> notified_at;
  std::optional<std::string> snooze_until;
  std::optional<std::string> repeat_type;
  std::optional<std::vector<std::int64_t>> repeat_weekdays;
  std::optional<std::int64_t> repeat_monthday;
  std::optional<std::vector<std::string>> remind_times;
  std::int64_t priority = 0;
  std::string category = "other";
  std::optional<std::int64_t> folder_id;
  std::string created_at;
  std::optional<std::string> completed_at;
  std::vector<TaskAttachment> attachments;
};

struct Folder {
  std::int64_t id = 0;
  std::string name;
  std::string category;
  std::optional<std::int64_t> parent_id;
  std::int64_t sort_order = 0;
  std::string created_at;
};

// The per-date override of one occurrence of a series. Null overrides inherit
// the series' value; a `due_time` of "" means the occurrence has no time.
struct TaskException {
  std::string task_id;
  std::string date;
  bool is_done = false;
  bool is_skipped = false;
  std::optional<std::string> title;
  std::optional<std::string> due_time;
  std::optional<std::string> note;
  std::optional<std::int64_t> priority;
  std::optional<std::string> category;
  std::optional<bool> remind_enabled;
  std::optional<std::string> moved_to;
  std::optional<std::string> notified_at;
  std::optional<std::string> snooze_until;
};

struct ReminderToast {
  std::string id;
  std::string title;
  std::optional<std::string> due_time;
  std::optional<std::string> due_date;
  std::optional<std::string> occurrence_date;
  std::int64_t priority = 0;
  std::string category;
  std::optional<std::string> repeat_type;
};

// Column forms of the members stored as text (tasks/task_columns.hpp).
struct RemindTimesColumn;
struct WeekdaysColumn;
struct PriorityColumn;

template <>
struct RecordFields<TaskAttachment> {
  static constexpr std::string_view name = "TaskAttachment";
  static constexpr std::string_view table = "task_attachment";
  static constexpr std::string_view owner_column = "task_id";
  static constexpr auto owner = &TaskAttachment::task_id;
  static constexpr auto fields = std::make_tuple(
      field("id", &TaskAttachment::id, kRequired | kKey), field("task_id", &TaskAttachment::task_id, kRequired),
      field("kind", &TaskAttachment::kind, kRequired), field("name", &TaskAttachment::name, kRequired),
      field("source_path", &TaskAttachment::source_path, kTrailing),
      field("local_path", &TaskAttachment::local_path, kTrailing), field("url", &TaskAttachment::url, kTrailing),
      field("position", &TaskAttachment::position, kRequired),
      field("created_at", &TaskAttachment::created_at, kRequired));
};

template <>
struct RecordFields<Task> {
  static constexpr std::string_view name = "Task";
  static constexpr std::string_view table = "tasks";
  static constexpr auto fields = std::make_tuple(
      field("id", &Task::id, kRequired | kKey), field("title", &Task::title, kRequired),
      field("due_date", &Task::due_date), field("end_date", &Task::end_date, kTrailing),
      field("due_time", &Task::due_time), field("note", &Task::note, kRequired),
      field("is_completed", &Task::is_completed, kRequired | kInsertOnly),
      field("remind_enabled", &Task::remind_enabled, kRequired), field("notified_at", &Task::notified_at),
      field("snooze_until", &Task::snooze_until), field("repeat_type", &Task::repeat_type, kTrailing),
      field<WeekdaysColumn>("repeat_weekdays", &Task::repeat_weekdays, kTrailing),
      field("repeat_monthday", &Task::repeat_monthday, kTrailing),
      field<RemindTimesColumn>("remind_times", &Task::remind_times, kTrailing),
      field<PriorityColumn>("priority", &Task::priority, kTrailing), field("category", &Task::category, kTrailing),
      field("folder_id", &Task::folder_id, kTrailing), field("created_at", &Task::created_at, kRequired | kInsertOnly),
      field("completed_at", &Task::completed_at, kInsertOnly),
      field<NoColumn>("attachments", &Task::attachments, kTrailing));
};

template <>
struct RecordFields<Folder> {
  static constexpr std::string_view name = "Folder";
  static constexpr std::string_view table = "folders";
  static constexpr auto fields = std::make_tuple(
      field("id", &Folder::id, kRequired | kKey | kAutoKey), field("name", &Folder::name, kRequired),
      field("category", &Folder::category, kRequired), field("parent_id", &Folder::parent_id, kTrailing),
      field("sort_order", &Folder::sort_order, kTrailing), field("created_at", &Folder::created_at, kRequired));
};

template <>
struct RecordFields<TaskException> {
  static constexpr std::string_view name = "TaskException";
  static constexpr std::string_view table = "task_exceptions";
  static constexpr auto fields = std::make_tuple(
      field("task_id", &TaskException::task_id, kRequired | kKey),
      field("date", &TaskException::date, kRequired | kKey), field("is_done", &TaskException::is_done, kRequired),
      field("is_skipped", &TaskException::is_skipped, kRequired), field("title", &TaskException::title, kTrailing),
      field("due_time", &TaskException::due_time, kTrailing), field("note", &TaskException::note, kTrailing),
      field("priority", &TaskException::priority, kTrailing), field("category", &TaskException::category, kTrailing),
      field("remind_enabled", &TaskException::remind_enabled, kTrailing),
      field("moved_to", &TaskException::moved_to, kTrailing),
      field("notified_at", &TaskException::notified_at, kTrailing),
      field("snooze_until", &TaskException::snooze_until, kTrailing));
};

template <>
struct RecordFields<ReminderToast> {
  static constexpr std::string_view name = "ReminderToast";
  static constexpr auto fields = std::make_tuple(
      field("id", &ReminderToast::id), field("title", &ReminderToast::title),
      field("due_time", &ReminderToast::due_time), field("due_date", &ReminderToast::due_date),
      field("occurrence_date", &ReminderToast::occurrence_date), field("priority", &ReminderToast::priority),
      field("category", &ReminderToast::category), field("repeat_type", &ReminderToast::repeat_type));
};

void to_json(Json& j, const TaskAttachment& a);
void to_json(Json& j, TaskAttachment&& a);
void to_json(Json& j, const Task& t);
void to_json(Json& j, Task&& t);
void to_json(Json& j, const Folder& f);
void to_json(Json& j, const TaskException& e);
void to_json(Json& j, TaskException&& e);
void to_json(Json& j, const ReminderToast& r);

// {"tasks":[...],"exceptions":[...]}: the reply of list_tasks and the payload
// of "tasks:updated".
Json tasks_payload(const std::vector<Task>& tasks, const std::vector<TaskException>& exceptions);
// The same, moving the texts out of the lists.
Json tasks_payload(std::vector<Task>&& tasks, std::vector<TaskException>&& exceptions);
// {"folders":[...]}: the reply of list_folders and the payload of "folders:updated".
Json folders_payload(const std::vector<Folder>& folders);
// A bare array: the payload of "reminder:toast".
Json reminder_toasts_json(const std::vector<ReminderToast>& toasts);

}  // namespace vq
