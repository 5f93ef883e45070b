/*
 * Turns the JSON arguments of commands into typed input structs, without looking at stored data.
 * Each from_json makes sure it has the right kind of record, then fills a struct through one
 * FieldReader, whose status has to be taken before the struct is returned. A new record treats
 * null like a missing key. A patch has to tell the two apart, so its clearable keys go through a
 * helper that looks them up itself and reports its own errors.
 */
#include "tasks/task_inputs.hpp"

#include "base/json_read.hpp"

namespace vq {
namespace {

// Reads a key that null can clear into its three states.
template <class T, class F>
Status clearable(const Json& obj, std::string_view key, F conv, Clearable<T>& out) {
  auto it = obj.find(key);
  // A missing key leaves `out` as it came, nullopt in a fresh patch, which means keep.
  if (it == obj.end()) return {};
  if (it->is_null()) {
    // Engages the outer optional around an empty inner one. Assigning nullopt instead would empty
    // the outer one and turn "clear" into "keep".
    out.emplace();
    return {};
  }
  auto r = conv(*it);
  if (!r) return r.take_error();
  out.emplace(std::move(r).value());
  return {};
}

}  // namespace

Result<TaskInput> TaskInput::from_json(const Json& v) {
  VQ_TRY(expect_record(v, record_name));
  TaskInput in;
  FieldReader r(v);
  r.required("title", as_text, in.title)
      .optional("due_date", as_text, in.due_date)
      .optional("end_date", as_text, in.end_date)
      .optional("due_time", as_text, in.due_time)
      .optional("note", as_text, in.note)
      .optional("remind_enabled", as_flag, in.remind_enabled)
      .optional("repeat_type", as_text, in.repeat_type)
      .optional("repeat_weekdays", as_integers, in.repeat_weekdays)
      .optional("repeat_monthday", as_integer, in.repeat_monthday)
      .optional("remind_times", as_texts, in.remind_times)
      .optional("priority", as_integer, in.priority)
      .optional("category", as_text, in.category)
      .optional("folder_id", as_integer, in.folder_id);
  // The chain above returns no error itself; a bad or missing field shows up only here.
  VQ_TRY(r.status());
  return in;
}

Result<TaskPatch> TaskPatch::from_json(const Json& v) {
  VQ_TRY(expect_record(v, record_name));
  TaskPatch p;
  // Keys in the record's field order, so the first bad one is reported.
  FieldReader r(v);
  r.optional("title", as_text, p.title);
  // Taken before the next clearable call, which returns its own error at once: otherwise a bad
  // due_date would be reported ahead of a bad title.
  VQ_TRY(r.status());
  VQ_TRY(clearable(v, "due_date", as_text, p.due_date));
  VQ_TRY(clearable(v, "end_date", as_text, p.end_date));
  VQ_TRY(clearable(v, "due_time", as_text, p.due_time));
  r.optional("note", as_text, p.note).optional("remind_enabled", as_flag, p.remind_enabled);
  VQ_TRY(r.status());
  VQ_TRY(clearable(v, "repeat_type", as_text, p.repeat_type));
  VQ_TRY(clearable(v, "repeat_weekdays", as_integers, p.repeat_weekdays));
  VQ_TRY(clearable(v, "repeat_monthday", as_integer, p.repeat_monthday));
  VQ_TRY(clearable(v, "remind_times", as_texts, p.remind_times));
  r.optional("priority", as_integer, p.priority).optional("category", as_text, p.category);
  VQ_TRY(r.status());
  VQ_TRY(clearable(v, "folder_id", as_integer, p.folder_id));
  // Presence counts, not the value: {"due_time":null} sets the flag, {"priority":2} does not. A
  // null remind_enabled sets it too, though the stored value is kept.
  for (const char* key : {"due_date", "end_date", "due_time", "remind_times", "remind_enabled", "repeat_type",
                          "repeat_weekdays", "repeat_monthday"})
    if (v.contains(key)) p.touches_reminders = true;
  return p;
}

Result<OccurrenceInput> OccurrenceInput::from_json(const Json& v) {
  VQ_TRY(expect_record(v, record_name));
  OccurrenceInput in;
  FieldReader r(v);
  // The title must be sent with every override, although a stored TaskException may have none.
  r.required("title", as_text, in.title)
      .optional("note", as_text, in.note)
      .optional("remind_enabled", as_flag, in.remind_enabled)
      .optional("due_time", as_text, in.due_time)
      .optional("priority", as_integer, in.priority)
      .optional("category", as_text, in.category);
  VQ_TRY(r.status());
  return in;
}

Result<FolderInput> FolderInput::from_json(const Json& v) {
  VQ_TRY(expect_record(v, record_name));
  FolderInput in;
  FieldReader r(v);
  r.required("name", as_text, in.name)
      .required("category", as_text, in.category)
      .optional("parent_id", as_integer, in.parent_id);
  VQ_TRY(r.status());
  return in;
}

}  // namespace vq
