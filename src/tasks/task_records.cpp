#include "tasks/task_records.hpp"

#include <type_traits>
#include <utility>

namespace vq {
namespace {

// Fills an object in field order. Keys are distinct by construction, so the
// members go straight to the back without the ordered map's lookup.
class ObjectWriter {
 public:
  ObjectWriter(Json& j, size_t members) : obj_((j = Json::object()).get_ref<Json::object_t&>()) {
    obj_.reserve(members);
  }
  ObjectWriter& put(const char* key, Json value) {
    obj_.emplace_back(key, std::move(value));
    return *this;
  }
  template <class T>
  ObjectWriter& put(const char* key, const std::optional<T>& value) {
    return put(key, value ? Json(*value) : Json(nullptr));
  }
  template <class T>
  ObjectWriter& put(const char* key, std::optional<T>&& value) {
    return put(key, value ? Json(std::move(*value)) : Json(nullptr));
  }

 private:
  Json::object_t& obj_;
};

template <class V>
Json array_of(V&& items) {
  Json a = Json::array();
  auto& arr = a.get_ref<Json::array_t&>();
  arr.reserve(items.size());
  for (auto& item : items) {
    if constexpr (std::is_rvalue_reference_v<V&&>) arr.emplace_back(std::move(item));
    else arr.emplace_back(item);
  }
  return a;
}

// The writers take the record as it comes: a copy for an lvalue, its texts
// moved into the JSON for an rvalue (the payloads, built from fresh lists).
template <class A>
void write_attachment(Json& j, A&& a) {
  ObjectWriter(j, 9)
      .put("id", std::forward<A>(a).id)
      .put("task_id", std::forward<A>(a).task_id)
      .put("kind", std::forward<A>(a).kind)
      .put("name", std::forward<A>(a).name)
      .put("source_path", std::forward<A>(a).source_path)
      .put("local_path", std::forward<A>(a).local_path)
      .put("url", std::forward<A>(a).url)
      .put("position", a.position)
      .put("created_at", std::forward<A>(a).created_at);
}

template <class T>
void write_task(Json& j, T&& t) {
  ObjectWriter(j, 20)
      .put("id", std::forward<T>(t).id)
      .put("title", std::forward<T>(t).title)
      .put("due_date", std::forward<T>(t).due_date)
      .put("end_date", std::forward<T>(t).end_date)
      .put("due_time", std::forward<T>(t).due_time)
      .put("note", std::forward<T>(t).note)
      .put("is_completed", t.is_completed)
      .put("remind_enabled", t.remind_enabled)
      .put("notified_at", std::forward<T>(t).notified_at)
      .put("snooze_until", std::forward<T>(t).snooze_until)
      .put("repeat_type", std::forward<T>(t).repeat_type)
      .put("repeat_weekdays", t.repeat_weekdays ? array_of(*t.repeat_weekdays) : Json(nullptr))
      .put("repeat_monthday", t.repeat_monthday)
      .put("remind_times", t.remind_times ? array_of(*std::forward<T>(t).remind_times) : Json(nullptr))
      .put("priority", t.priority)
      .put("category", std::forward<T>(t).category)
      .put("folder_id", t.folder_id)
      .put("created_at", std::forward<T>(t).created_at)
      .put("completed_at", std::forward<T>(t).completed_at)
      .put("attachments", array_of(std::forward<T>(t).attachments));
}

template <class E>
void write_exception(Json& j, E&& e) {
  ObjectWriter(j, 13)
      .put("task_id", std::forward<E>(e).task_id)
      .put("date", std::forward<E>(e).date)
      .put("is_done", e.is_done)
      .put("is_skipped", e.is_skipped)
      .put("title", std::forward<E>(e).title)
      .put("due_time", std::forward<E>(e).due_time)
      .put("note", std::forward<E>(e).note)
      .put("priority", e.priority)
      .put("category", std::forward<E>(e).category)
      .put("remind_enabled", e.remind_enabled)
      .put("moved_to", std::forward<E>(e).moved_to)
      .put("notified_at", std::forward<E>(e).notified_at)
      .put("snooze_until", std::forward<E>(e).snooze_until);
}

}  // namespace

bool is_list_name(std::string_view text) {
  for (const char* name : kListNames)
    if (text == name) return true;
  return false;
}

void to_json(Json& j, const TaskAttachment& a) { write_attachment(j, a); }
void to_json(Json& j, TaskAttachment&& a) { write_attachment(j, std::move(a)); }
void to_json(Json& j, const Task& t) { write_task(j, t); }
void to_json(Json& j, Task&& t) { write_task(j, std::move(t)); }
void to_json(Json& j, const TaskException& e) { write_exception(j, e); }
void to_json(Json& j, TaskException&& e) { write_exception(j, std::move(e)); }

void to_json(Json& j, const Folder& f) {
  ObjectWriter(j, 6)
      .put("id", f.id)
      .put("name", f.name)
      .put("category", f.category)
      .put("parent_id", f.parent_id)
      .put("sort_order", f.sort_order)
      .put("created_at", f.created_at);
}

void to_json(Json& j, const ReminderToast& r) {
  ObjectWriter(j, 8)
      .put("id", r.id)
      .put("title", r.title)
      .put("due_time", r.due_time)
      .put("due_date", r.due_date)
      .put("occurrence_date", r.occurrence_date)
      .put("priority", r.priority)
      .put("category", r.category)
      .put("repeat_type", r.repeat_type);
}

Json tasks_payload(const std::vector<Task>& tasks, const std::vector<TaskException>& exceptions) {
  Json j;
  ObjectWriter(j, 2).put("tasks", array_of(tasks)).put("exceptions", array_of(exceptions));
  return j;
}

Json tasks_payload(std::vector<Task>&& tasks, std::vector<TaskException>&& exceptions) {
  Json j;
  ObjectWriter(j, 2).put("tasks", array_of(std::move(tasks))).put("exceptions", array_of(std::move(exceptions)));
  return j;
}

Json folders_payload(const std::vector<Folder>& folders) {
  Json j;
  ObjectWriter(j, 1).put("folders", array_of(folders));
  return j;
}

Json reminder_toasts_json(const std::vector<ReminderToast>& toasts) { return array_of(toasts); }

}  // namespace vq
