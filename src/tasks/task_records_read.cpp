#include "tasks/task_records_read.hpp"

#include <functional>

#include <fmt/format.h>

#include "base/json_read.hpp"
#include "tasks/task_inputs.hpp"

namespace vq {
namespace {

template <class R>
struct FieldRule {
  const char* key;
  bool required;       // object form: absence is an error
  bool array_default;  // array form: may be left out at the end
  std::function<Status(const Json&, R&)> read;
};

template <class T, class F>
Status store(Result<T> r, F&& assign) {
  if (!r) return r.take_error();
  assign(std::move(r).value());
  return {};
}

Result<std::optional<std::string>> opt_text(const Json& v) {
  if (v.is_null()) return std::optional<std::string>{};
  auto t = as_text(v);
  if (!t) return t.take_error();
  return std::optional<std::string>{std::move(t).value()};
}

Result<std::optional<std::int64_t>> opt_integer(const Json& v) {
  if (v.is_null()) return std::optional<std::int64_t>{};
  auto n = as_integer(v);
  if (!n) return n.take_error();
  return std::optional<std::int64_t>{n.value()};
}

template <class T, class F>
Result<std::optional<T>> nullable(const Json& v, F conv) {
  if (v.is_null()) return std::optional<T>{};
  auto r = conv(v);
  if (!r) return r.take_error();
  return std::optional<T>{std::move(r).value()};
}

// Field helpers: FIELD(name, required, array_default, reader).
#define VQ_TEXT(R, name, req, def) \
  FieldRule<R>{#name, req, def, [](const Json& v, R& r) { return store(as_text(v), [&](auto x) { r.name = std::move(x); }); }}
#define VQ_OPT_TEXT(R, name, req, def) \
  FieldRule<R>{#name, req, def, [](const Json& v, R& r) { return store(opt_text(v), [&](auto x) { r.name = std::move(x); }); }}
#define VQ_INT(R, name, req, def) \
  FieldRule<R>{#name, req, def, [](const Json& v, R& r) { return store(as_integer(v), [&](auto x) { r.name = x; }); }}
#define VQ_OPT_INT(R, name, req, def) \
  FieldRule<R>{#name, req, def, [](const Json& v, R& r) { return store(opt_integer(v), [&](auto x) { r.name = x; }); }}
#define VQ_FLAG(R, name, req, def) \
  FieldRule<R>{#name, req, def, [](const Json& v, R& r) { return store(as_flag(v), [&](auto x) { r.name = x; }); }}

Result<std::vector<TaskAttachment>> read_attachment_list(const Json& v);

const std::vector<FieldRule<Task>>& task_fields() {
  static const std::vector<FieldRule<Task>> fields{
      VQ_TEXT(Task, id, true, false),
      VQ_TEXT(Task, title, true, false),
      VQ_OPT_TEXT(Task, due_date, false, false),
      VQ_OPT_TEXT(Task, end_date, false, true),
      VQ_OPT_TEXT(Task, due_time, false, false),
      VQ_TEXT(Task, note, true, false),
      VQ_FLAG(Task, is_completed, true, false),
      VQ_FLAG(Task, remind_enabled, true, false),
      VQ_OPT_TEXT(Task, notified_at, false, false),
      VQ_OPT_TEXT(Task, snooze_until, false, false),
      VQ_OPT_TEXT(Task, repeat_type, false, true),
      FieldRule<Task>{"repeat_weekdays", false, true,
                      [](const Json& v, Task& t) {
                        return store(nullable<std::vector<std::int64_t>>(v, as_integers),
                                     [&](auto x) { t.repeat_weekdays = std::move(x); });
                      }},
      VQ_OPT_INT(Task, repeat_monthday, false, true),
      FieldRule<Task>{"remind_times", false, true,
                      [](const Json& v, Task& t) {
                        return store(nullable<std::vector<std::string>>(v, as_texts),
                                     [&](auto x) { t.remind_times = std::move(x); });
                      }},
      VQ_INT(Task, priority, false, true),
      VQ_TEXT(Task, category, false, true),
      VQ_OPT_INT(Task, folder_id, false, true),
      VQ_TEXT(Task, created_at, true, false),
      VQ_OPT_TEXT(Task, completed_at, false, false),
      FieldRule<Task>{"attachments", false, true,
                      [](const Json& v, Task& t) {
                        return store(read_attachment_list(v), [&](auto x) { t.attachments = std::move(x); });
                      }},
  };
  return fields;
}

const std::vector<FieldRule<TaskAttachment>>& attachment_fields() {
  static const std::vector<FieldRule<TaskAttachment>> fields{
      VQ_TEXT(TaskAttachment, id, true, false),
      VQ_TEXT(TaskAttachment, task_id, true, false),
      VQ_TEXT(TaskAttachment, kind, true, false),
      VQ_TEXT(TaskAttachment, name, true, false),
      VQ_OPT_TEXT(TaskAttachment, source_path, false, true),
      VQ_OPT_TEXT(TaskAttachment, local_path, false, true),
      VQ_OPT_TEXT(TaskAttachment, url, false, true),
      VQ_INT(TaskAttachment, position, true, false),
      VQ_TEXT(TaskAttachment, created_at, true, false),
  };
  return fields;
}

const std::vector<FieldRule<Folder>>& folder_fields() {
  static const std::vector<FieldRule<Folder>> fields{
      VQ_INT(Folder, id, true, false),
      VQ_TEXT(Folder, name, true, false),
      VQ_TEXT(Folder, category, true, false),
      VQ_OPT_INT(Folder, parent_id, false, true),
      VQ_INT(Folder, sort_order, false, true),
      VQ_TEXT(Folder, created_at, true, false),
  };
  return fields;
}

const std::vector<FieldRule<TaskException>>& exception_fields() {
  static const std::vector<FieldRule<TaskException>> fields{
      VQ_TEXT(TaskException, task_id, true, false),
      VQ_TEXT(TaskException, date, true, false),
      VQ_FLAG(TaskException, is_done, true, false),
      VQ_FLAG(TaskException, is_skipped, true, false),
      VQ_OPT_TEXT(TaskException, title, false, true),
      VQ_OPT_TEXT(TaskException, due_time, false, true),
      VQ_OPT_TEXT(TaskException, note, false, true),
      VQ_OPT_INT(TaskException, priority, false, true),
      VQ_OPT_TEXT(TaskException, category, false, true),
      FieldRule<TaskException>{"remind_enabled", false, true,
                               [](const Json& v, TaskException& e) {
                                 return store(nullable<bool>(v, as_flag), [&](auto x) { e.remind_enabled = x; });
                               }},
      VQ_OPT_TEXT(TaskException, moved_to, false, true),
      VQ_OPT_TEXT(TaskException, notified_at, false, true),
      VQ_OPT_TEXT(TaskException, snooze_until, false, true),
  };
  return fields;
}

#undef VQ_TEXT
#undef VQ_OPT_TEXT
#undef VQ_INT
#undef VQ_OPT_INT
#undef VQ_FLAG

template <class R>
Result<R> read_record(const Json& v, const std::vector<FieldRule<R>>& fields, std::string_view name) {
  R record;
  if (v.is_object()) {
    for (const auto& f : fields) {
      auto it = v.find(f.key);
      if (it == v.end()) {
        if (f.required) return err(fmt::format("missing field `{}`", f.key));
        continue;
      }
      VQ_TRY(f.read(*it, record));
    }
    return record;
  }
  if (v.is_array()) {
    if (v.size() > fields.size())
      return err(fmt::format("invalid length {}, expected fewer elements in array", v.size()));
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i < v.size()) {
        VQ_TRY(fields[i].read(v[i], record));
      } else if (!fields[i].array_default) {
        return err(fmt::format("invalid length {}, expected struct {} with {} elements", i, name, fields.size()));
      }
    }
    return record;
  }
  return err(invalid_type(v, fmt::format("struct {}", name)));
}

template <class R>
Result<std::vector<R>> read_list(const Json& v, const std::vector<FieldRule<R>>& fields, std::string_view name) {
  if (!v.is_array()) return err(invalid_type(v, "a sequence"));
  std::vector<R> out;
  out.reserve(v.size());
  for (const auto& item : v) {
    auto r = read_record(item, fields, name);
    if (!r) return r.take_error();
    out.push_back(std::move(r).value());
  }
  return out;
}

Result<std::vector<TaskAttachment>> read_attachment_list(const Json& v) {
  return read_list(v, attachment_fields(), "TaskAttachment");
}

}  // namespace

Result<std::vector<Task>> deserialize_task(const Json& array) { return read_list(array, task_fields(), "Task"); }

Result<std::vector<TaskAttachment>> deserialize_task_attachment(const Json& array) {
  return read_attachment_list(array);
}

Result<std::vector<Folder>> deserialize_folder(const Json& array) {
  return read_list(array, folder_fields(), "Folder");
}

Result<std::vector<TaskException>> deserialize_task_exception(const Json& array) {
  return read_list(array, exception_fields(), "TaskException");
}

}  // namespace vq
