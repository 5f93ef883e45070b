/*
 * Builds JSON documents from records and lists of records. The to_json overloads all end in
 * write_record_json, which follows the RecordFields of the type, so a new field is added there and
 * not here. The payload functions wrap whole lists under the keys the pages expect.
 */
#include "tasks/task_records.hpp"

#include <utility>

#include "base/record_json.hpp"

namespace vq {

// Compares the characters exactly: "work" matches, while "Work" and "" do not.
bool is_list_name(std::string_view text) {
  for (const char* name : kListNames)
    if (text == name) return true;
  return false;
}

// The writers take the record as it comes: a copy for an lvalue, its texts
// moved into the JSON for an rvalue (the payloads, built from fresh lists).
void to_json(Json& j, const TaskAttachment& a) { write_record_json<TaskAttachment>(j, a); }
void to_json(Json& j, TaskAttachment&& a) { write_record_json<TaskAttachment>(j, std::move(a)); }
void to_json(Json& j, const Task& t) { write_record_json<Task>(j, t); }
void to_json(Json& j, Task&& t) { write_record_json<Task>(j, std::move(t)); }
void to_json(Json& j, const TaskException& e) { write_record_json<TaskException>(j, e); }
void to_json(Json& j, TaskException&& e) { write_record_json<TaskException>(j, std::move(e)); }
// Folders and toasts have only the copying form, so an rvalue is copied as well.
void to_json(Json& j, const Folder& f) { write_record_json<Folder>(j, f); }
void to_json(Json& j, const ReminderToast& r) { write_record_json<ReminderToast>(j, r); }

Json tasks_payload(const std::vector<Task>& tasks, const std::vector<TaskException>& exceptions) {
  Json j = Json::object();
  // Appending to the underlying container fixes the key order, tasks before exceptions, which the
  // text form in TasksPayloadWriter has to match.
  auto& object = j.get_ref<Json::object_t&>();
  object.emplace_back("tasks", json_value(tasks));
  object.emplace_back("exceptions", json_value(exceptions));
  return j;
}

Json tasks_payload(std::vector<Task>&& tasks, std::vector<TaskException>&& exceptions) {
  Json j = Json::object();
  auto& object = j.get_ref<Json::object_t&>();
  // The caller's lists are given up here and should not be read afterwards.
  object.emplace_back("tasks", json_value(std::move(tasks)));
  object.emplace_back("exceptions", json_value(std::move(exceptions)));
  return j;
}

Json folders_payload(const std::vector<Folder>& folders) {
  Json j = Json::object();
  j.get_ref<Json::object_t&>().emplace_back("folders", json_value(folders));
  return j;
}

Json reminder_toasts_json(const std::vector<ReminderToast>& toasts) { return json_value(toasts); }

}  // namespace vq
