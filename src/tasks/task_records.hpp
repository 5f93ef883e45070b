#pragma once
// The records of the to-do model and their JSON forms. Every key is always
// written, in the order of the fields: an absent value as null, an empty list
// as [].
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"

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
