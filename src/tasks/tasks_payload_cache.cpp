#include "tasks/tasks_payload_cache.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "attachments/attachment_list_texts.hpp"
#include "base/json_text_writer.hpp"
#include "base/large_buffer.hpp"
#include "platform/page_channel.hpp"
#include "tasks/attachment_store.hpp"
#include "tasks/exception_store.hpp"
#include "tasks/task_store.hpp"

namespace vq {
namespace {

// Kind 0: the task of `task_id` or one of its attachments; kind 1: any
// exception row (they are listed by date, across tasks, so all are re-read).
// No constraint on the table: an outer statement's conflict clause (an
// upsert's) would override the trigger's own.
std::string watch_sql() {
  struct Watched {
    const char* table;
    const char* kind;
    const char* key;  // in terms of `r.`, the row's old or new form
  };
  struct Event {
    const char* name;
    std::vector<const char*> rows;
  };
  const Watched tables[] = {
      {"tasks", "0", "r.id"}, {"task_attachment", "0", "r.task_id"}, {"task_exceptions", "1", "''"}};
  const Event events[] = {{"INSERT", {"new"}}, {"UPDATE", {"old", "new"}}, {"DELETE", {"old"}}};
  std::string sql =
      "CREATE TEMP TABLE IF NOT EXISTS task_payload_changes (kind INTEGER NOT NULL, task_id TEXT NOT NULL);"
      "CREATE INDEX IF NOT EXISTS temp.task_payload_changes_key ON task_payload_changes (kind, task_id);";
  for (const auto& t : tables) {
    for (const auto& e : events) {
      std::string notes;
      for (const char* r : e.rows) {
        std::string key = t.key;
        if (key.starts_with("r.")) key.replace(0, 1, r);
        notes += fmt::format(
            "INSERT INTO task_payload_changes SELECT {0}, {1} WHERE NOT EXISTS "
            "(SELECT 1 FROM task_payload_changes WHERE kind = {0} AND task_id = {1});",
            t.kind, key);
      }
      sql += fmt::format("CREATE TEMP TRIGGER IF NOT EXISTS task_payload_{0}_{1} AFTER {1} ON main.{0} BEGIN {2} END;",
                         t.table, e.name, notes);
    }
  }
  return sql;
}

// Past this many changed tasks one read of every row is cheaper than one query each.
std::size_t refresh_limit(std::size_t tasks) { return 64 + tasks / 8; }

// Written in a buffer kept for the purpose, then copied at its exact size:
// one allocation a task instead of one per doubling.
std::string text_of(const Task& task) {
  thread_local std::string scratch;
  scratch.clear();
  JsonTextWriter(scratch).value(task);
  return scratch;
}

// Whether the triggers were there already: a connection opened since has none.
Result<bool> watch(Database& db) {
  auto st = db.prepare_cached("SELECT COUNT(*) FROM temp.sqlite_master WHERE name = 'task_payload_changes'");
  if (!st) return st.take_error();
  auto row = st->step();
  if (!row) return row.take_error();
  if (row.value() && st->integer(0) > 0) return true;
  VQ_TRY(db.exec(watch_sql()));
  return false;
}

struct Changes {
  std::vector<std::string> tasks;
  bool exceptions = false;
};

Result<Changes> read_changes(Database& db) {
  Changes out;
  auto st = db.prepare_cached("SELECT kind, task_id FROM temp.task_payload_changes");
  if (!st) return st.take_error();
  for (;;) {
    auto row = st->step();
    if (!row) return row.take_error();
    if (!row.value()) return out;
    if (st->integer(0) == 1)
      out.exceptions = true;
    else
      out.tasks.push_back(st->text(1));
  }
}

// One task with its attachments, or none when the row is gone or unreadable.
Result<std::optional<Task>> read_task(Database& db, const std::string& id) {
  Task task;
  {
    auto st = db.prepare_cached(select_tasks("WHERE id = ?1"));
    if (!st) return st.take_error();
    st->bind(1, id);
    auto row = st->step();
    if (!row) return row.take_error();
    if (!row.value()) return std::optional<Task>();
    auto t = map_task_row(*st);
    if (!t) return std::optional<Task>();
    task = std::move(t).value();
  }
  auto attachments = list_task_attachments(db, id);
  if (!attachments) return attachments.take_error();
  task.attachments = std::move(attachments).value();
  return std::optional<Task>(std::move(task));
}

}  // namespace

Result<std::string> TasksPayloadCache::payload(Database& db) {
  VQ_TRY(prepare(db));
  labeled_ = true;
  return assemble();
}

Result<TasksPayloadCache::Event> TasksPayloadCache::next_event(Database& db, bool whole) {
  VQ_TRY(prepare(db));
  Event event;
  event.version = version_ + 1;
  if (labeled_ && !changed_all_ && !whole) {
    event.base = version_;
    event.text = changes_text();
  } else {
    event.text = assemble();
  }
  version_ = event.version;
  labeled_ = true;
  changed_.clear();
  changed_exceptions_ = changed_all_ = false;
  return event;
}

void TasksPayloadCache::note_changes(const std::vector<std::string>& ids, bool exceptions) {
  if (!labeled_ || changed_all_) return;
  changed_exceptions_ = changed_exceptions_ || exceptions;
  changed_.insert(ids.begin(), ids.end());
  // Past this many a whole payload is the smaller message.
  if (changed_.size() > refresh_limit(tasks_.size())) {
    changed_all_ = true;
    changed_.clear();
  }
}

std::string TasksPayloadCache::changes_text() const {
  std::string out = R"({"lists":{"tasks":{"put":[)";
  std::unordered_set<std::string_view> listed;
  for (std::size_t i = 0; i < tasks_.size() && listed.size() < changed_.size(); ++i) {
    const std::string_view id = id_of(tasks_[i]);
    if (!changed_.contains(id)) continue;
    if (!listed.empty()) out += ',';
    listed.insert(id);
    out += fmt::format("[{},", i);
    out += text(tasks_[i]);
    out += ']';
  }
  out += R"(],"drop":[)";
  bool first = true;
  for (const auto& id : changed_) {
    if (listed.contains(id)) continue;
    if (!first) out += ',';
    first = false;
    out += to_compact(Json(id));
  }
  out += "]}}";
  if (changed_exceptions_) {
    out += R"(,"set":{"exceptions":[)";
    out += exceptions_;
    out += "]}";
  }
  out += '}';
  return out;
}

Status TasksPayloadCache::prepare(Database& db) {
  auto stamp = change_stamp(db);
  if (stamp && stamp_ == stamp) return {};
  auto watched = watch(db);
  if (!watched) return watched.take_error();
  Status made;
  bool full = true;
  const bool same_file =
      stamp && stamp_ && stamp->handle == stamp_->handle && stamp->file_version == stamp_->file_version;
  if (watched.value() && same_file) {
    auto changes = read_changes(db);
    if (!changes) return changes.take_error();
    full = changes->tasks.size() > refresh_limit(tasks_.size());
    if (full) {
      made = rebuild(db);
    } else {
      note_changes(changes->tasks, changes->exceptions);
      made = refresh_tasks(db, changes->tasks);
      if (made && changes->exceptions) made = refresh_exceptions(db);
    }
  } else {
    made = rebuild(db);
  }
  stamp_.reset();
  // The rows' records and the attachments' text of a full read are freed by
  // now: give their memory back rather than hold it beside the kept text.
  if (full) release_freed_memory();
  if (!made) return made.take_error();
  VQ_TRY(db.exec("DELETE FROM temp.task_payload_changes"));
  // Rows of a transaction still open may yet be rolled back: the text stays
  // for this read only.
  if (!db.in_transaction()) stamp_ = change_stamp(db);
  return {};
}

Status TasksPayloadCache::rebuild(Database& db) {
  // Which tasks changed is not known: the next event is whole.
  if (labeled_) {
    changed_all_ = true;
    changed_.clear();
  }
  tasks_.clear();
  full_read_.clear();
  keys_.clear();
  text_bytes_ = 0;
  JsonTextWriter writer(full_read_);
  // Each row written as it comes, its attachments' text placed in it: no
  // record of every attachment held meanwhile.
  AttachmentListTexts<TaskAttachment> attachments;
  VQ_TRY(attachments.read(db));
  VQ_TRY(for_each_task_row(
      db,
      [&](std::size_t n) {
        tasks_.reserve(n);
        reserve_large(full_read_, n * 640 + attachments.bytes());
        reserve_large(keys_, n * 64);
      },
      [&](Task& t) {
        writer.element();
        const std::size_t at = full_read_.size();
        attachments.write(writer, full_read_, t, t.id);
        const std::size_t size = full_read_.size() - at;
        text_bytes_ += size;
        const std::size_t key_at = keys_.size();
        keys_.append(t.created_at).append(t.id);
        tasks_.push_back(Entry{key_at, static_cast<std::uint32_t>(t.created_at.size()),
                               static_cast<std::uint32_t>(t.id.size()), at, size, nullptr});
      }));
  // Rows come by creation; ties go by id, as a task added later is placed.
  auto order = [this](const Entry& a, const Entry& b) { return listed_before(a, b); };
  if (!std::is_sorted(tasks_.begin(), tasks_.end(), order)) std::sort(tasks_.begin(), tasks_.end(), order);
  return refresh_exceptions(db);
}

Status TasksPayloadCache::refresh_tasks(Database& db, const std::vector<std::string>& ids) {
  for (const auto& id : ids) {
    erase(id);
    auto task = read_task(db, id);
    if (!task) return task.take_error();
    if (!task.value()) continue;
    Task& t = **task;
    std::string own_text = text_of(t);
    Entry entry;
    entry.own = std::make_unique<Own>(Own{std::move(t.created_at), std::move(t.id), std::move(own_text)});
    insert(std::move(entry));
  }
  return {};
}

Status TasksPayloadCache::refresh_exceptions(Database& db) {
  exceptions_.clear();
  JsonTextWriter writer(exceptions_);
  return for_each_exception(db, [&](TaskException& e) {
    writer.element();
    writer.value(e);
  });
}

void TasksPayloadCache::erase(const std::string& id) {
  auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const Entry& e) { return id_of(e) == id; });
  if (it == tasks_.end()) return;
  text_bytes_ -= text(*it).size();
  tasks_.erase(it);
}

void TasksPayloadCache::insert(Entry entry) {
  auto at = std::upper_bound(tasks_.begin(), tasks_.end(), entry,
                             [this](const Entry& a, const Entry& b) { return listed_before(a, b); });
  text_bytes_ += entry.own->text.size();
  tasks_.insert(at, std::move(entry));
}

std::string_view TasksPayloadCache::text(const Entry& e) const {
  if (e.own) return e.own->text;
  return std::string_view(full_read_).substr(e.at, e.size);
}

std::string_view TasksPayloadCache::created_at_of(const Entry& e) const {
  if (e.own) return e.own->created_at;
  return std::string_view(keys_).substr(e.key_at, e.created_size);
}

std::string_view TasksPayloadCache::id_of(const Entry& e) const {
  if (e.own) return e.own->id;
  return std::string_view(keys_).substr(e.key_at + e.created_size, e.id_size);
}

bool TasksPayloadCache::listed_before(const Entry& a, const Entry& b) const {
  const auto ca = created_at_of(a), cb = created_at_of(b);
  return ca < cb || (ca == cb && id_of(a) < id_of(b));
}

std::string TasksPayloadCache::assemble() const {
  std::string out;
  // Room for the message around it, so the reply or event is made in place.
  reserve_large(out, platform::kMessageFrameBytes + 32 + text_bytes_ + tasks_.size() + exceptions_.size());
  out.append("{\"tasks\":[");
  bool first = true;
  auto piece = [&](std::string_view s) {
    if (!first) out += ',';
    first = false;
    out.append(s);
  };
  // Tasks that follow each other in the full read (commas included) go in one copy.
  std::optional<std::pair<std::size_t, std::size_t>> run;
  auto flush = [&] {
    if (run) piece(std::string_view(full_read_).substr(run->first, run->second - run->first));
    run.reset();
  };
  for (const Entry& e : tasks_) {
    if (e.own) {
      flush();
      piece(e.own->text);
    } else if (run && e.at == run->second + 1) {
      run->second = e.at + e.size;
    } else {
      flush();
      run.emplace(e.at, e.at + e.size);
    }
  }
  flush();
  out.append("],\"exceptions\":[");
  out.append(exceptions_);
  out.append("]}");
  return out;
}

}  // namespace vq
