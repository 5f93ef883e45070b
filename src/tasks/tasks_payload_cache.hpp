#pragma once
// The "tasks:updated" payload kept between reads, so a change costs the rows
// it touched rather than the whole store: each task's text in list order, and
// the exceptions' text. Temporary triggers on the connection note which
// tasks, attachments and exceptions changed; a read rewrites only those. What
// the triggers cannot see (another connection's commit, a fresh connection, a
// transaction still open) makes the next read start over from the tables.
//
// Every "tasks:updated" has a version. A page that holds the payload of the
// last one (or a reply read since) is sent only what changed after it: the
// tasks put and dropped, and the exceptions when they changed
// (web/src/bridge/keptPayloads.ts applies them). Pages that hold none ask for
// the list again.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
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
  // Makes the kept text true to the tables without writing the payload.
  Status prepare(Database& db);

  // The next "tasks:updated": with a base, the changes since the event of
  // that version, {"lists":{"tasks":{"put":[[index,task],...],"drop":[id,...]}}}
  // and "set":{"exceptions":[...]} when they changed; without one, the whole
  // payload. `whole`: the whole payload in any case, for receivers that keep
  // no earlier one.
  struct Event {
    std::string text;
    std::uint64_t version = 0;
    std::optional<std::uint64_t> base;
  };
  Result<Event> next_event(Database& db, bool whole = false);
  // The version a payload read now belongs to. It may hold changes the next
  // event brings as well: a page applies those again to the same end.
  std::uint64_t version() const { return version_; }

 private:
  // A task that changed since the last full read: its list key and text.
  struct Own {
    std::string created_at, id, text;
  };
  // Small and without allocations of its own until its task changes: a full
  // read of a large store makes one for every task.
  struct Entry {
    // Until `own` is set: its creation time then its id at `key_at` in
    // `keys_`, and its text `size` bytes at `at` in `full_read_`.
    std::size_t key_at = 0;
    std::uint32_t created_size = 0, id_size = 0;
    std::size_t at = 0, size = 0;
    std::unique_ptr<Own> own;
  };

  Status rebuild(Database& db);
  Status refresh_tasks(Database& db, const std::vector<std::string>& ids);
  Status refresh_exceptions(Database& db);
  void erase(const std::string& id);
  void insert(Entry entry);
  std::string_view text(const Entry& e) const;
  std::string_view created_at_of(const Entry& e) const;
  std::string_view id_of(const Entry& e) const;
  // List order: creation, then id.
  bool listed_before(const Entry& a, const Entry& b) const;
  std::string assemble() const;
  void note_changes(const std::vector<std::string>& ids, bool exceptions);
  std::string changes_text() const;

  std::vector<Entry> tasks_;
  // Every task's text from the last full read, in read order, comma between:
  // one buffer rather than one a task. Text of tasks changed since stays
  // behind unused until the next full read.
  std::string full_read_;
  // The list keys of the last full read, one after another.
  std::string keys_;
  std::string exceptions_;
  std::size_t text_bytes_ = 0;
  // What the tables were when the text above was last made true to them.
  std::optional<ChangeStamp> stamp_;

  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::uint64_t version_ = 0;
  // Whether a reply or an event has carried version_: until then no page
  // holds it, and nothing since needs to be told apart.
  bool labeled_ = false;
  // What changed since version_: which tasks, whether the exceptions, or
  // too much to name (the next event is whole).
  std::unordered_set<std::string, IdHash, std::equal_to<>> changed_;
  bool changed_exceptions_ = false;
  bool changed_all_ = false;
};

// The App part holding the payload; taken only under the database lock.
struct TasksPayloadState {
  Locked<TasksPayloadCache> cache;
  // Set once a page has been answered the whole list: the start-up snapshot
  // of the program waits for it (program/ticker.hpp).
  std::atomic<bool> listed{false};
};

}  // namespace vq
