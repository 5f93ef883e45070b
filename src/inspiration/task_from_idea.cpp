/*
 * Creates a task from an idea, giving it its own copies of the idea's files. The attachments are
 * read in one database call, the files are copied outside it, and a second call writes the task
 * and its attachment rows. The task id is made before the copying because the copies are filed
 * under it. Failures on the way remove the copies made so far, and the update event goes out only
 * on success.
 */
#include "inspiration/task_from_idea.hpp"

#include <system_error>

#include "attachments/attachment_archive.hpp"
#include "attachments/attachment_helpers.hpp"
#include "attachments/attachment_rows.hpp"
#include "base/files.hpp"
#include "base/ids.hpp"
#include "inspiration/idea_attachments.hpp"
#include "inspiration/idea_store.hpp"
#include "inspiration/idea_texts.hpp"
#include "tasks/task_events.hpp"
#include "tasks/task_store.hpp"

namespace vq {
namespace {

// The error_code overload keeps a path that cannot be examined from throwing; it counts as no
// regular file.
bool is_regular(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The file a task copy is made from: the idea's archived copy when it is
// there, else (for files and images) the user's original.
std::optional<fs::path> copy_source(const Attachment& a, const fs::path& inspiration_dir) {
  if (a.local_path) {
    fs::path archived = resolve_data_path(inspiration_dir, *a.local_path);
    if (is_regular(archived)) return archived;
  }
  // A link has no original to fall back on, so without an archived copy it yields nothing.
  if (a.kind != "link" && a.source_path && is_regular(fs::path(*a.source_path))) return fs::path(*a.source_path);
  return std::nullopt;
}

Result<std::vector<PreparedAttachment>> copy_for_task(const std::vector<Attachment>& attachments,
                                                      const fs::path& tasks_dir, const fs::path& inspiration_dir,
                                                      std::string_view task_id) {
  std::vector<PreparedAttachment> prepared;
  bool copied = false;
  for (const auto& a : attachments) {
    // Starts as a plain file without a copy. A link keeps its address and drops its source path,
    // and other kinds do the reverse.
    PreparedAttachment entry{a.name, a.kind == "link" ? std::nullopt : a.source_path, std::nullopt, "file",
                             a.kind == "link" ? a.url : std::nullopt};
    if (a.kind == "link") entry.kind = "link";
    // Finding no file is no failure: the entry is still recorded, only without a local path.
    if (auto from = copy_source(a, inspiration_dir)) {
      auto copy = archive_file(tasks_dir, task_id, *from, lowercase_extension(*from));
      if (!copy) {
        // `prepared` holds the entries before this one, so their copies are the ones to take back.
        remove_archived_copies(tasks_dir, prepared);
        return copy.take_error();
      }
      entry.local_path = std::move(copy).value();
      copied = true;
      // An image whose file was not found stays recorded as "file".
      if (a.kind == "image") entry.kind = "image";
    }
    prepared.push_back(std::move(entry));
  }
  // One sync after the loop covers all the copies, and it is skipped when nothing was copied.
  if (copied) {
    if (auto synced = sync_owner_archive(tasks_dir, task_id); !synced) {
      remove_archived_copies(tasks_dir, prepared);
      return synced.take_error();
    }
  }
  return prepared;
}

// Works on as far as it can: a statement that fails does not stop the next one or the removal of
// the task's files, and the caller still reports the error that led here.
void undo_task(Database& db, const fs::path& tasks_dir, const std::string& task_id) {
  for (const char* sql : {"DELETE FROM tasks WHERE id = ?1", "DELETE FROM task_exceptions WHERE task_id = ?1"})
    if (auto st = db.prepare(sql)) (void)st->bind(1, task_id).run();
  remove_owner_assets(tasks_dir, task_id);
}

}  // namespace

Result<Task> create_task_from_idea(App& app, const TaskInput& input, std::string_view idea_id) {
  auto attachments = app.state().with_db([&](Database& db) -> Result<std::vector<Attachment>> {
    // Checked first so that a missing idea gives an error and not a task without attachments.
    if (!get_idea(db, idea_id)) return err(texts::kIdeaGone);
    return list_idea_attachments(db, idea_id);
  });
  if (!attachments) return attachments.take_error();

  const std::string task_id = new_uuid();
  auto tasks_dir = app.data_dir().tasks_dir();
  if (!tasks_dir) return tasks_dir.take_error();
  auto inspiration_dir = app.data_dir().inspiration_dir();
  if (!inspiration_dir) return inspiration_dir.take_error();
  auto prepared = copy_for_task(attachments.value(), tasks_dir.value(), inspiration_dir.value(), task_id);
  if (!prepared) return prepared.take_error();

  auto created = app.state().with_db([&](Database& db) -> Result<Task> {
    auto task = insert_task(db, task_id, input);
    if (!task) {
      // No task was inserted, so only the copies need removing.
      remove_archived_copies(tasks_dir.value(), prepared.value());
      return task;
    }
    // The task row already exists at this point, so a failure here has to delete it as well as the
    // copies.
    if (auto rows = insert_prepared_attachments<TaskAttachment>(db, task_id, prepared.value()); !rows) {
      remove_archived_copies(tasks_dir.value(), prepared.value());
      undo_task(db, tasks_dir.value(), task_id);
      return rows.take_error();
    }
    return task;
  });
  if (created) emit_tasks_updated(app);
  return created;
}

}  // namespace vq
