#include "tasks/reminder_scan.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/hhmm.hpp"
#include "base/log.hpp"
#include "settings/settings_store.hpp"
#include "tasks/chime.hpp"
#include "tasks/exception_store.hpp"
#include "tasks/occurrence_rule.hpp"
#include "tasks/reminder_changes.hpp"
#include "tasks/reminder_slots.hpp"
#include "tasks/reminder_state.hpp"
#include "tasks/reminder_time.hpp"
#include "tasks/reminder_toasts.hpp"
#include "tasks/task_events.hpp"
#include "tasks/task_store.hpp"

namespace vq {
namespace {

// Released while notifications are off, the held-back list keeps its newest.
constexpr size_t kDeferredKeepWhenSilent = 500;

using Kept = ReminderSnapshot::Kept;

// Past this many written tasks one read of every candidate is cheaper than a query each.
constexpr size_t kRereadLimit = 1000;

// Tasks that can have a slot due today: those due by today, and series with
// an occurrence moved onto today. A completed one-off task is done with; a
// series keeps its done state per occurrence, so a completed template holds
// nothing back (the types listed are those of `is_series`). Each half walks
// the completion index; the subquery runs once per pass, not once per row.
// `only` narrows both halves (to one task). Each row ends with its row id.
std::string candidates_sql(const std::string& only) {
  constexpr const char* kDueByToday =
      "(due_date IS NOT NULL AND due_date <= ?1 OR id IN (SELECT task_id FROM task_exceptions WHERE moved_to = ?1))";
  auto half = [&](const std::string& where) {
    std::string sql = select_tasks("WHERE " + where + only + " AND " + kDueByToday);
    sql.insert(sql.find(" FROM tasks"), ", tasks.rowid");
    return sql;
  };
  return half("is_completed = 0") + " UNION ALL " +
         half("is_completed = 1 AND repeat_type IN ('daily', 'weekly', 'monthly')");
}

int rowid_column() {
  static const int column = [] {
    std::string sql = select_tasks("");
    return static_cast<int>(std::count(sql.begin(), sql.end(), ',')) + 1;
  }();
  return column;
}

void read_candidates(Statement& st, std::vector<Kept>& out) {
  for (;;) {
    auto row = st.step();
    if (!row || !row.value()) break;
    if (auto t = map_task_row(st)) {
      std::pair<bool, std::int64_t> order{t->is_completed, st.integer(rowid_column())};
      out.push_back(Kept{order, std::move(t).value()});
    }
  }
}

bool kept_before(const Kept& a, const Kept& b) { return a.order < b.order; }

std::vector<Kept> load_candidates(Database& db, const std::string& today) {
  static const std::string sql = candidates_sql("");
  std::vector<Kept> tasks;
  auto st = db.prepare_cached(sql);
  if (!st) return tasks;
  st->bind(1, today);
  read_candidates(*st, tasks);
  if (!std::is_sorted(tasks.begin(), tasks.end(), kept_before)) std::sort(tasks.begin(), tasks.end(), kept_before);
  return tasks;
}

// The open occurrences moved onto `today`, by series: one indexed query for
// the whole pass.
std::unordered_map<std::string, std::vector<TaskException>> rows_moved_to(Database& db, const std::string& today) {
  std::unordered_map<std::string, std::vector<TaskException>> out;
  auto st = db.prepare_cached(
      select_exceptions("WHERE moved_to = ?1 AND is_done = 0 AND is_skipped = 0 ORDER BY task_id, date"));
  if (!st) return out;
  st->bind(1, today);
  for (;;) {
    auto row = st->step();
    if (!row || !row.value()) break;
    if (auto e = map_exception_row(*st)) out[e->task_id].push_back(std::move(e).value());
  }
  return out;
}

// Brings what `kept` holds of the written tasks up to date with their rows:
// a deleted task leaves, an added one comes in at its place in a full read.
void reread(Database& db, const std::string& today, const std::vector<std::string>& ids, ReminderSnapshot& kept,
            std::vector<Kept>& tasks) {
  static const std::string one_sql = candidates_sql(" AND id = ?2");
  static const std::string moved_sql =
      select_exceptions("WHERE task_id = ?2 AND moved_to = ?1 AND is_done = 0 AND is_skipped = 0 ORDER BY date");
  std::unordered_set<std::string> written(ids.begin(), ids.end());
  std::erase_if(tasks, [&](const Kept& k) { return written.count(k.task.id) > 0; });
  std::vector<Kept> fresh;
  for (const auto& id : ids) {
    kept.today_rows.erase(id);
    kept.moved.erase(id);
    if (auto st = db.prepare_cached(one_sql)) {
      st->bind(1, today).bind(2, id);
      read_candidates(*st, fresh);
    }
    if (auto st = db.prepare_cached(moved_sql)) {
      st->bind(1, today).bind(2, id);
      for (;;) {
        auto row = st->step();
        if (!row || !row.value()) break;
        if (auto e = map_exception_row(*st)) kept.moved[id].push_back(std::move(e).value());
      }
    }
  }
  for (auto& k : fresh) {
    auto at = std::upper_bound(tasks.begin(), tasks.end(), k, kept_before);
    tasks.insert(at, std::move(k));
  }
}

// Without a snooze a slot that already fired can never fire again: it is
// left out before its instant is worked out (the time-zone lookups are most
// of a quiet pass).
std::vector<Slot> slots_of(const std::vector<std::string>& times, const std::string& instant_date,
                           const std::string& key_date, const SlotMemory& memory) {
  std::vector<Slot> slots;
  for (const auto& t : times) {
    // A time that is not strict "HH:MM" would break the key order.
    if (!strict_hhmm(t)) continue;
    std::string key = key_date + "T" + t;
    if (!memory.snooze_until && is_slot_notified(memory.notified_at, key)) continue;
    slots.push_back(Slot{std::move(key), local_instant_ms(instant_date, t)});
  }
  return slots;
}

FiredReminder fired_copy(const Task& task, std::string due_date, std::string due_time, std::string key,
                         std::optional<std::string> occurrence_date) {
  FiredReminder f{task, std::move(occurrence_date)};
  f.task.due_date = std::move(due_date);
  f.task.due_time = std::move(due_time);
  f.task.notified_at = std::move(key);
  f.task.snooze_until.reset();
  return f;
}

class Pass {
 public:
  Pass(Database& db, SysTime now, ReminderSnapshot& kept)
      : db_(db),
        now_ms_(to_epoch_ms(now)),
        today_(local_date(now)),
        today_days_(parse_date_days(today_).value_or(0)),
        kept_(kept) {}

  std::vector<FiredReminder> run() {
    auto stamp = change_stamp(db_);
    std::vector<Kept> tasks;
    const bool same_day = kept_.today == today_;
    if (stamp && kept_.stamp == stamp && same_day) {
      tasks = std::move(kept_.tasks);
    } else {
      // Only writes through this connection are noted; another's commit moves the file's version.
      std::optional<std::vector<std::string>> written;
      if (stamp && kept_.stamp && same_day && stamp->handle == kept_.stamp->handle &&
          stamp->file_version == kept_.stamp->file_version)
        written = take_reminder_changes(db_);
      if (written && written->size() <= kRereadLimit) {
        tasks = std::move(kept_.tasks);
        reread(db_, today_, *written, kept_, tasks);
      } else {
        if (!watch_reminder_changes(db_)) log_line("[reminders] cannot note written tasks: " + db_.errmsg());
        tasks = load_candidates(db_, today_);
        kept_.moved = rows_moved_to(db_, today_);
        kept_.today_rows.clear();
        kept_.today = today_;
      }
      // Clearing the notes counts as a change of this connection.
      stamp = change_stamp(db_);
    }
    kept_.stamp.reset();
    kept_.tasks.clear();
    for (auto& kept : tasks) {
      const Task& task = kept.task;
      bool later = is_series(task) ? recurring(task) : !task.is_completed && one_off(task);
      if (later) kept_.tasks.push_back(std::move(kept));
    }
    // The marks written here are noted like any write: the next pass reads
    // the tasks they touched again.
    kept_.stamp = stamp;
    return std::move(fired_);
  }

 private:
  // Each returns whether the task can still fire today without a change to the file.
  bool one_off(const Task& task) {
    if (!task.remind_enabled || !task.due_date || *task.due_date > today_) return false;
    SlotMemory memory{task.notified_at, task.snooze_until};
    auto slots = slots_of(effective_remind_times(task), *task.due_date, *task.due_date, memory);
    for (size_t i : firing_slots(slots, memory, now_ms_)) {
      auto st = db_.prepare_cached("UPDATE tasks SET notified_at = ?2, snooze_until = NULL WHERE id = ?1");
      if (!st) continue;
      st->bind(1, task.id).bind(2, advanced_notified_at(memory.notified_at, slots[i].key));
      if (!st->run()) continue;
      fired_.push_back(fired_copy(task, *task.due_date, time_of(slots[i]), slots[i].key, std::nullopt));
    }
    return !slots.empty() || memory.snooze_until;
  }

  bool recurring(const Task& task) {
    static const std::vector<TaskException> kNone;
    auto moved = kept_.moved.find(task.id);
    // Most series have no day today and nothing moved onto it.
    if (moved == kept_.moved.end() && !series_occurs_on(task, today_days_)) return false;
    auto row_of = [&](const std::string& date) {
      if (date != today_) return get_exception(db_, task.id, date);
      auto [row, added] = kept_.today_rows.try_emplace(task.id);
      if (added) row->second = get_exception(db_, task.id, date);
      return row->second;
    };
    bool later = false;
    for (auto& occurrence :
         occurrences_shown_on(task, today_, row_of, moved == kept_.moved.end() ? kNone : moved->second))
      later = remind(task, occurrence) || later;
    return later;
  }

  bool remind(const Task& task, const Occurrence& occurrence) {
    if (occurrence.done() || !occurrence.remind_enabled(task)) return false;
    const std::string& date = occurrence.own_date;
    SlotMemory memory;
    if (occurrence.row) memory = SlotMemory{occurrence.row->notified_at, occurrence.row->snooze_until};
    auto slots = slots_of(occurrence.times(task), today_, date, memory);
    for (size_t i : firing_slots(slots, memory, now_ms_)) {
      auto row = get_exception(db_, task.id, date).value_or(fresh_exception(task.id, date));
      row.notified_at = advanced_notified_at(memory.notified_at, slots[i].key);
      row.snooze_until.reset();
      if (!upsert_exception(db_, row)) continue;
      std::optional<std::string> moved_from;
      if (date != today_) moved_from = date;
      fired_.push_back(fired_copy(task, today_, time_of(slots[i]), slots[i].key, std::move(moved_from)));
    }
    return !slots.empty() || memory.snooze_until;
  }

  static std::string time_of(const Slot& slot) { return slot.key.substr(slot.key.size() - 5); }

  Database& db_;
  std::int64_t now_ms_;
  std::string today_;
  long today_days_;
  ReminderSnapshot& kept_;
  std::vector<FiredReminder> fired_;
};

int local_minutes(SysTime t) { return minutes_of_day(local_hhmm(t)); }

// What leaves the held-back list at a scan outside quiet hours.
std::vector<FiredReminder> take_deferred(ReminderState& state, bool notifications_enabled) {
  return state.deferred_reminders.with([&](std::vector<FiredReminder>& list) {
    std::vector<FiredReminder> taken;
    if (notifications_enabled) {
      taken.swap(list);
    } else if (list.size() > kDeferredKeepWhenSilent) {
      list.erase(list.begin(), list.end() - kDeferredKeepWhenSilent);
    }
    return taken;
  });
}

}  // namespace

std::vector<FiredReminder> fire_due_slots(Database& db, SysTime now, ReminderSnapshot& kept) {
  // The marks of one pass go in together: one commit instead of one per slot.
  auto tx = Transaction::begin(db);
  auto fired = Pass(db, now, kept).run();
  // Committed even without marks: the notes of written tasks were cleared.
  if (tx && !tx->commit() && !fired.empty()) {
    log_line("[reminders] could not store the fired reminders: " + db.errmsg());
    return {};
  }
  return fired;
}

std::vector<FiredReminder> fire_due_slots(Database& db, SysTime now) {
  ReminderSnapshot none;
  return fire_due_slots(db, now, none);
}

void scan_reminders(App& app, bool gap) {
  scan_reminders(app, gap, [] { return std::chrono::system_clock::now(); });
}

void scan_reminders(App& app, bool gap, const ScanClock& clock) {
  const SysTime now = clock();
  std::vector<FiredReminder> fired;
  AppSettings settings;
  app.state().with_db([&](Database& db) {
    fired =
        reminder_state(app).scan_snapshot.with([&](ReminderSnapshot& kept) { return fire_due_slots(db, now, kept); });
    settings = load_settings(db);
  });
  const bool quiet = quiet_hours_active(settings, local_minutes(clock()));

  if (!fired.empty()) emit_tasks_updated(app);
  if (gap && !settings.wake_missed_alert) return;
  if (quiet) {
    if (!fired.empty()) {
      reminder_state(app).deferred_reminders.with([&](std::vector<FiredReminder>& list) {
        list.insert(list.end(), std::make_move_iterator(fired.begin()), std::make_move_iterator(fired.end()));
      });
    }
    return;
  }
  std::vector<FiredReminder> shown = take_deferred(reminder_state(app), settings.notifications_enabled);
  if (fired.empty() && shown.empty()) return;
  if (settings.sound_enabled) app.platform().play_wav(build_chime_wav());
  if (!settings.notifications_enabled) return;

  shown.insert(shown.end(), std::make_move_iterator(fired.begin()), std::make_move_iterator(fired.end()));
  std::stable_sort(shown.begin(), shown.end(), [](const FiredReminder& a, const FiredReminder& b) {
    return remind_sort_key(a) < remind_sort_key(b);
  });
  add_reminder_toasts(reminder_state(app), shown);
  present_reminder_toasts(app);
}

}  // namespace vq
