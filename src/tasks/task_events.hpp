#pragma once
// "tasks:updated" and "folders:updated": every window gets the full lists,
// read again after the change. The emitters take the database lock
// themselves, so a caller must have released it.
#include <utility>

#include "app/app.hpp"
#include "base/json.hpp"

namespace vq {

// {"tasks":[...],"exceptions":[...]} read under the database lock, written
// straight to text: it is as large as the store and goes to every window.
// A read that fails is the database's error, never a shorter list.
Result<JsonText> read_tasks_payload(App& app);
// Reads the task list into the kept text ahead of the first page's ask, off
// the main thread: at a large store the read is most of that ask's wait. A
// failure is only logged; the ask reads again.
void prepare_tasks_payload(App& app);
// {"folders":[...]} read under the database lock; a failed read is an error.
Result<Json> read_folders_payload(App& app);

// When the lists cannot be read nothing is sent: the windows keep what they
// show rather than being told the data is gone.
void emit_tasks_updated(App& app);
void emit_folders_updated(App& app);

// Runs `change(Database&)` under the database lock; after releasing it, and
// only when the change succeeded, tells every window that tasks changed.
template <class F>
auto change_tasks(App& app, F&& change) {
  auto result = app.state().with_db(std::forward<F>(change));
  if (result) emit_tasks_updated(app);
  return result;
}

}  // namespace vq
