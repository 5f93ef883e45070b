#include "tasks/task_records_text.hpp"

#include <charconv>
#include <optional>

namespace vq {
namespace {

class TextWriter {
 public:
  explicit TextWriter(std::string& out) : out_(out) {}

  void key(std::string_view k) {
    element();
    out_ += '"';
    out_.append(k);
    out_.append("\":");
  }
  void open(char c) {
    out_ += c;
    first_ = true;
  }
  void close(char c) {
    out_ += c;
    first_ = false;
  }
  void element() {
    if (!first_) out_ += ',';
    first_ = false;
  }

  void value(std::string_view s) { escaped(s); }
  void value(std::int64_t v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, static_cast<size_t>(end - buf));
  }
  void value(bool v) { out_.append(v ? "true" : "false"); }
  template <class T>
  void value(const std::optional<T>& v) {
    if (v) value(*v);
    else out_.append("null");
  }
  template <class T>
  void value(const std::vector<T>& items) {
    open('[');
    for (const auto& item : items) {
      element();
      value(item);
    }
    close(']');
  }
  template <class T>
  void field(std::string_view k, const T& v) {
    key(k);
    value(v);
  }

 private:
  void escaped(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    size_t i = 0;
    while (i < s.size()) {
      auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x80) {
        size_t len = utf8_length(s, i);
        if (len == 0) {
          out_.append("\xEF\xBF\xBD");  // invalid byte, as the tree writer replaces it
          ++i;
        } else {
          out_.append(s.substr(i, len));
          i += len;
        }
        continue;
      }
      switch (c) {
        case '"': out_.append("\\\""); break;
        case '\\': out_.append("\\\\"); break;
        case '\b': out_.append("\\b"); break;
        case '\t': out_.append("\\t"); break;
        case '\n': out_.append("\\n"); break;
        case '\f': out_.append("\\f"); break;
        case '\r': out_.append("\\r"); break;
        default:
          if (c < 0x20) {
            out_.append("\\u00");
            out_ += kHex[c >> 4];
            out_ += kHex[c & 0xF];
          } else {
            out_ += static_cast<char>(c);
          }
      }
      ++i;
    }
    out_ += '"';
  }

  // Length of the well-formed UTF-8 sequence at `i`, or 0.
  static size_t utf8_length(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k)
      if ((b(i + k) & 0xC0) != 0x80) return 0;
    if (len == 2 && c < 0xC2) return 0;
    if (len == 3 && ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) >= 0xA0))) return 0;
    if (len == 4 && (c > 0xF4 || (c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) >= 0x90))) return 0;
    return len;
  }

  std::string& out_;
  bool first_ = true;
};

void write(TextWriter& w, const TaskAttachment& a) {
  w.open('{');
  w.field("id", a.id);
  w.field("task_id", a.task_id);
  w.field("kind", a.kind);
  w.field("name", a.name);
  w.field("source_path", a.source_path);
  w.field("local_path", a.local_path);
  w.field("url", a.url);
  w.field("position", a.position);
  w.field("created_at", a.created_at);
  w.close('}');
}

void write(TextWriter& w, const Task& t) {
  w.open('{');
  w.field("id", t.id);
  w.field("title", t.title);
  w.field("due_date", t.due_date);
  w.field("end_date", t.end_date);
  w.field("due_time", t.due_time);
  w.field("note", t.note);
  w.field("is_completed", t.is_completed);
  w.field("remind_enabled", t.remind_enabled);
  w.field("notified_at", t.notified_at);
  w.field("snooze_until", t.snooze_until);
  w.field("repeat_type", t.repeat_type);
  w.field("repeat_weekdays", t.repeat_weekdays);
  w.field("repeat_monthday", t.repeat_monthday);
  w.field("remind_times", t.remind_times);
  w.field("priority", t.priority);
  w.field("category", t.category);
  w.field("folder_id", t.folder_id);
  w.field("created_at", t.created_at);
  w.field("completed_at", t.completed_at);
  w.key("attachments");
  w.open('[');
  for (const auto& a : t.attachments) {
    w.element();
    write(w, a);
  }
  w.close(']');
  w.close('}');
}

void write(TextWriter& w, const TaskException& e) {
  w.open('{');
  w.field("task_id", e.task_id);
  w.field("date", e.date);
  w.field("is_done", e.is_done);
  w.field("is_skipped", e.is_skipped);
  w.field("title", e.title);
  w.field("due_time", e.due_time);
  w.field("note", e.note);
  w.field("priority", e.priority);
  w.field("category", e.category);
  w.field("remind_enabled", e.remind_enabled);
  w.field("moved_to", e.moved_to);
  w.field("notified_at", e.notified_at);
  w.field("snooze_until", e.snooze_until);
  w.close('}');
}

void write(TextWriter& w, const Folder& f) {
  w.open('{');
  w.field("id", f.id);
  w.field("name", f.name);
  w.field("category", f.category);
  w.field("parent_id", f.parent_id);
  w.field("sort_order", f.sort_order);
  w.field("created_at", f.created_at);
  w.close('}');
}

template <class T>
void write_list(TextWriter& w, std::string_view key, const std::vector<T>& items) {
  w.key(key);
  w.open('[');
  for (const auto& item : items) {
    w.element();
    write(w, item);
  }
  w.close(']');
}

}  // namespace

struct TasksPayloadWriter::Writer {
  explicit Writer(std::string& out) : text(out) {}
  TextWriter text;
};

TasksPayloadWriter::TasksPayloadWriter(std::size_t expected_bytes) : writer_(std::make_unique<Writer>(out_)) {
  out_.reserve(expected_bytes);
  writer_->text.open('{');
  writer_->text.key("tasks");
  writer_->text.open('[');
}

TasksPayloadWriter::~TasksPayloadWriter() = default;

void TasksPayloadWriter::add(const Task& task) {
  writer_->text.element();
  write(writer_->text, task);
}

void TasksPayloadWriter::add(const TaskException& exception) {
  if (!in_exceptions_) close_tasks();
  writer_->text.element();
  write(writer_->text, exception);
}

void TasksPayloadWriter::close_tasks() {
  writer_->text.close(']');
  writer_->text.key("exceptions");
  writer_->text.open('[');
  in_exceptions_ = true;
}

std::string TasksPayloadWriter::finish() && {
  if (!in_exceptions_) close_tasks();
  writer_->text.close(']');
  writer_->text.close('}');
  return std::move(out_);
}

std::string encode_tasks_payload(const std::vector<Task>& tasks, const std::vector<TaskException>& exceptions) {
  TasksPayloadWriter writer(64 + tasks.size() * 600 + exceptions.size() * 300);
  for (const auto& t : tasks) writer.add(t);
  for (const auto& e : exceptions) writer.add(e);
  return std::move(writer).finish();
}

std::string encode_folders_payload(const std::vector<Folder>& folders) {
  std::string out;
  out.reserve(128 + folders.size() * 128);
  TextWriter w(out);
  w.open('{');
  write_list(w, "folders", folders);
  w.close('}');
  return out;
}

}  // namespace vq
