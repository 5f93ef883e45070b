#pragma once
// The "tasks:updated" payload kept between reads, so a change costs the rows
// it touched rather than the whole store: each task's text in list order, and
// the exceptions' text. Temporary triggers on the connection note which
// tasks, attachments and exceptions changed; a read rewrites only those. What
// the triggers cannot see (another connection's commit, a fresh connection, a
// transaction still open) makes the next read start over from the tables.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/change_stamp.hpp"
#include "base/db.hpp"
#include "base/locked.hpp"
#include "base/result.hpp"

namespace vq {

class TasksPayloadCache {
 public:
  // {"tasks":[...],"exceptions":[...]}, byte for byte what reading every row
  // gives. Called under the database lock.
  Result<std::string> payload(Database& db);

 private:
  struct Entry {
    std::string created_at;  // list order: creation, then id
    std::string id;
    // Its text once it changed since the last full read; until then the
    // text is `size` bytes at `at` in `full_read_`.
    std::string own;
    std::size_t at = 0, size = 0;
  };

  Status rebuild(Database& db);
  Status refresh_tasks(Database& db, const std::vector<std::string>& ids);
  Status refresh_exceptions(Database& db);
  void erase(const std::string& id);
  void insert(Entry entry);
  std::string_view text(const Entry& e) const;
  std::string assemble() const;

  std::vector<Entry> tasks_;
  // Every task's text from the last full read, in read order, comma between:
  // one buffer rather than one a task. Text of tasks changed since stays
  // behind unused until the next full read.
  std::string full_read_;
  std::string exceptions_;
  std::size_t text_bytes_ = 0;
  // What the tables were when the text above was last made true to them.
  std::optional<ChangeStamp> stamp_;
};

// The App part holding the payload; taken only under the database lock.
struct TasksPayloadState {
  Locked<TasksPayloadCache> cache;
};

}  // namespace vq
