/*
 * Keeps the sticky-note windows, their stored records and the in-memory stash in step. open_note
 * reserves a label and posts the build; build_note_window then stores a visible record, creates
 * the window and ends the reservation. Window events, drag timers and patches reload the list,
 * change it and write it back through store_notes. toggle_notes moves notes between windows and
 * the stash. The stash must be up to date before store_notes runs, because a hidden record whose
 * label is not stashed is dropped from the write.
 */
#include "shell/note_windows.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/log.hpp"
#include "base/pixels.hpp"
#include "platform/screens.hpp"
#include "settings/settings_commands.hpp"
#include "settings/settings_store.hpp"
#include "shell/note_layout.hpp"

namespace vq {
namespace {

// The pointer goes into the caller's vector, so a push_back or erase there makes it invalid; null
// means no record.
NoteWin* find_note(std::vector<NoteWin>& list, std::string_view label) {
  auto it = std::find_if(list.begin(), list.end(), [&](const NoteWin& n) { return n.label == label; });
  return it == list.end() ? nullptr : &*it;
}

void put_note(std::vector<NoteWin>& list, NoteWin note) {
  if (NoteWin* at = find_note(list, note.label))
    *at = std::move(note);
  else
    list.push_back(std::move(note));
}

// Returns a copy, so callers can filter by it inside with_db without holding the stash at the same
// time.
std::set<std::string> stashed_labels(App& app) {
  return note_state(app).stash.with([](const std::vector<NoteWin>& stash) {
    std::set<std::string> out;
    for (const auto& n : stash) out.insert(n.label);
    return out;
  });
}

// Writes the list; a record that is not visible stays only while its note is
// put away (the load's stand-in from the legacy keys never gets stored).
Result<AppSettings> store_notes(Database& db, const std::vector<NoteWin>& list, const std::set<std::string>& stashed) {
  // With note-1 visible, note-2 and note-3 hidden and only note-2 in `stashed`, note-1 and note-2
  // are written and note-3 is dropped.
  std::vector<NoteWin> kept;
  for (const auto& n : list)
    if (n.visible || stashed.count(n.label)) kept.push_back(n);
  Json patch = Json::object();
  patch["note_windows"] = note_windows_to_json_value(kept);
  return write_settings_patch(db, patch);
}

void log_store_failure(const Result<AppSettings>& stored) {
  if (!stored) log_line(fmt::format("[notes] cannot store the note list: {}", stored.error()));
}

// Runs the listeners at once, in the order they were added. A listener must not add another from
// here, as the vector could reallocate under the loop.
void notify_counts(App& app) {
  for (const auto& listener : note_state(app).count_listeners) listener();
}

std::vector<NoteWin> load_notes(App& app) {
  return app.state().with_db([](Database& db) { return load_settings(db).note_windows; });
}

void cancel_drag_watch(App& app, std::string_view label) {
  auto& timers = note_state(app).drag_timers;
  for (auto it = timers.begin(); it != timers.end();) {
    if (it->first == label) {
      app.platform().cancel_timer(it->second);
      it = timers.erase(it);
    } else {
      ++it;
    }
  }
}

// Destroyed stops the drag watch and leaves the record, which is what lets put_notes_away destroy
// a window and keep its note. A close request deletes the record instead.
bool on_note_window_event(App& app, const std::string& label, const platform::WindowEvent& event) {
  if (event.kind == platform::WindowEventKind::Destroyed) {
    cancel_drag_watch(app, label);
    return false;
  }
  if (event.kind != platform::WindowEventKind::CloseRequested) return false;
  auto stashed = stashed_labels(app);
  app.state().with_db([&](Database& db) {
    std::vector<NoteWin> list = load_settings(db).note_windows;
    if (std::erase_if(list, [&](const NoteWin& n) { return n.label == label; }) == 0) return;
    log_store_failure(store_notes(db, list, stashed));
  });
  notify_counts(app);
  return false;  // the window goes
}

// Takes the monitor marked primary, else the first one. No monitor at all, or a work area without
// width or height, gives kFallbackWorkArea.
widget::WorkArea primary_work_area(App& app) {
  auto monitors = app.platform().monitors();
  auto it = std::find_if(monitors.begin(), monitors.end(), [](const platform::Monitor& m) { return m.primary; });
  if (it == monitors.end() && !monitors.empty()) it = monitors.begin();
  if (it == monitors.end() || it->work_area.width <= 0 || it->work_area.height <= 0) return widget::kFallbackWorkArea;
  // Toolkit coordinates are already scaled.
  return widget::WorkArea{it->work_area.x, it->work_area.y, it->work_area.width, it->work_area.height, 1.0};
}

// Stores the record first and creates the window from the copy that with_db returns, so the
// database is not held while the platform is called.
void build_note_window(App& app, const std::string& label, const std::optional<std::string>& scope,
                       const std::optional<std::string>& anchor) {
  auto stashed = stashed_labels(app);
  NoteWin note = app.state().with_db([&](Database& db) {
    std::vector<NoteWin> list = load_settings(db).note_windows;
    NoteWin n{label, -1, -1, -1, -1, "all", std::nullopt, true};
    if (const NoteWin* stored = find_note(list, label)) n = *stored;
    if (scope) n.scope = *scope;
    if (anchor) n.anchor_date = *anchor;
    // store_notes would drop the record if it stayed hidden, since open_note has already taken the
    // label out of the stash.
    n.visible = true;
    put_note(list, n);
    log_store_failure(store_notes(db, list, stashed));
    return n;
  });

  platform::WindowOptions options;
  options.label = label;
  options.route = note::route_of(label);
  options.title = std::string(note::kTitle);
  options.size = {static_cast<int>(note::kWidth), round_px(note::opening_height(note))};
  options.min_size = platform::Size{static_cast<int>(note::kWidth), static_cast<int>(note::kMinHeight)};
  options.max_size = platform::Size{static_cast<int>(note::kWidth), static_cast<int>(note::kMaxHeight)};
  options.decorated = false;
  options.transparent = true;
  options.always_on_top = true;
  options.skip_taskbar = true;
  options.visible = false;  // shown once its page has loaded
  const platform::Rect place{trunc_px(note.x), trunc_px(note.y), options.size.width, options.size.height};
  // A place left on a monitor that has gone would open the note out of reach.
  if (note::has_place(note) && platform::on_a_monitor(app.platform().monitors(), place)) {
    options.position = platform::Point{place.x, place.y};
  } else {
    widget::PxPoint at = note::default_position(label, primary_work_area(app));
    options.position = platform::Point{at.x, at.y};
  }
  if (auto made = app.platform().create_window(options); !made) {
    log_line(fmt::format("[notes] cannot open {}: {}", label, made.error()));
  } else {
    (void)app.platform().set_window_event_handler(
        label, [&app, label](const platform::WindowEvent& event) { return on_note_window_event(app, label, event); });
  }
  // The label was reserved through the wait for this posted build, when no window existed yet. It
  // is released after a failed creation too.
  note_state(app).opening.with([&](std::set<std::string>& opening) { opening.erase(label); });
  notify_counts(app);
}

// One timer tick: true keeps the timer running, false ends it. Nothing is stored while poll
// reports the drag unfinished; place and size are written once, at the end.
bool drag_watch_tick(App& app, const std::string& label, note::DragWatch& watch) {
  // The window is read before the database lock is taken.
  auto ws = app.platform().window_state(label);
  std::optional<widget::PxPoint> position;
  if (ws) position = widget::PxPoint{ws->position.x, ws->position.y};
  if (!watch.poll(position, app.platform().pointer().left_down)) return true;
  auto& timers = note_state(app).drag_timers;
  // The false returned below ends the timer, so its entry is only dropped here and cancel_timer is
  // not called.
  std::erase_if(timers, [&](const auto& t) { return t.first == label; });

  const widget::PxPoint at = watch.final_position();
  std::optional<platform::Size> size;
  if (ws && ws->size.width > 0 && ws->size.height > 0) size = ws->size;
  auto stashed = stashed_labels(app);
  app.state().with_db([&](Database& db) {
    std::vector<NoteWin> list = load_settings(db).note_windows;
    NoteWin* note = find_note(list, label);
    // The note may have been closed during the drag; writing nothing keeps its removed record from
    // coming back.
    if (!note) return;
    note->x = at.x;
    note->y = at.y;
    if (size) {
      note->w = size->width;
      note->h = size->height;
    }
    log_store_failure(store_notes(db, list, stashed));
  });
  return false;
}

// Copies each open note's current place into its record, hides the record, stashes it and destroys
// the window. A window without a record is left open.
void put_notes_away(App& app, const std::vector<std::string>& open) {
  std::vector<NoteWin> list = load_notes(app);
  std::vector<NoteWin> going;
  for (const auto& label : open) {
    NoteWin* note = find_note(list, label);
    if (!note) continue;
    if (auto ws = app.platform().window_state(label)) {
      note->x = ws->position.x;
      note->y = ws->position.y;
      if (ws->size.width > 0 && ws->size.height > 0) {
        note->w = ws->size.width;
        note->h = ws->size.height;
      }
    }
    note->visible = false;
    going.push_back(*note);
    (void)app.platform().destroy_window(label);
  }
  // This has to come before stashed_labels below: store_notes keeps these now hidden records only
  // if their labels are already in the stash. Erasing first leaves one entry per label, moved to
  // the end, so stashing note-1 into [note-1, note-2] gives [note-2, note-1].
  note_state(app).stash.with([&](std::vector<NoteWin>& stash) {
    for (auto& n : going) {
      std::erase_if(stash, [&](const NoteWin& s) { return s.label == n.label; });
      stash.push_back(n);
    }
  });
  // Kept in the settings, marked not visible, so that a put-away note outlives the program.
  auto stashed = stashed_labels(app);
  app.state().with_db([&](Database& db) { log_store_failure(store_notes(db, list, stashed)); });
  notify_counts(app);
}

void bring_notes_back(App& app) {
  auto taken = note_state(app).stash.with([](std::vector<NoteWin>& stash) { return std::exchange(stash, {}); });
  if (taken.empty()) {
    notify_counts(app);
    return;
  }
  auto opening = note_state(app).opening.get();
  std::vector<std::string> reopen;
  app.state().with_db([&](Database& db) {
    std::vector<NoteWin> list = load_settings(db).note_windows;
    for (auto& n : taken) {
      // Its label has since gone to a new note.
      if (app.platform().has_window(n.label) || opening.count(n.label)) continue;
      // Needed before the write, because store_notes below gets no stashed labels and keeps only
      // visible records.
      n.visible = true;
      std::erase_if(list, [&](const NoteWin& s) { return s.label == n.label; });
      list.push_back(n);
      reopen.push_back(n.label);
    }
    log_store_failure(store_notes(db, list, {}));
  });
  for (auto& label : reopen) spawn_note_window(app, label, std::nullopt, std::nullopt);
  notify_counts(app);
}

}  // namespace

NoteCounts count_note_windows(App& app) {
  NoteCounts counts;
  for (const auto& n : load_notes(app))
    if (n.visible) ++counts.visible;
  counts.stashed = static_cast<int>(note_state(app).stash.with([](const auto& stash) { return stash.size(); }));
  return counts;
}

void on_note_count_change(App& app, std::function<void()> listener) {
  note_state(app).count_listeners.push_back(std::move(listener));
}

Status open_note(App& app, std::optional<std::string> scope, std::optional<std::string> anchor) {
  std::vector<NoteWin> list = load_notes(app);
  auto& st = note_state(app);
  // Choosing and reserving happen under one hold of `opening`, so a second call made before the
  // posted build runs gets another label. With a window on note-1, note-2 reserved and a hidden
  // record on note-3, the pick is note-3.
  std::optional<std::string> picked = st.opening.with([&](std::set<std::string>& opening) {
    note::LabelChoice choice = note::choose_label([&](const std::string& label) {
      if (app.platform().has_window(label) || opening.count(label)) return true;
      const NoteWin* note = find_note(list, label);
      // A record that is not visible is a note put away, or the legacy stand-in: its label is free.
      return note != nullptr && note->visible;
    });
    if (choice.label) opening.insert(*choice.label);
    return choice.label;
  });
  if (!picked) return err(note::too_many_notes_text());
  // A note put away under this label gives it up to the new one.
  st.stash.with(
      [&](std::vector<NoteWin>& stash) { std::erase_if(stash, [&](const NoteWin& n) { return n.label == *picked; }); });
  spawn_note_window(app, *picked, std::move(scope), std::move(anchor));
  return {};
}

Status open_new_note(App& app) { return open_note(app, std::nullopt, std::nullopt); }

// The strings move into the closure because it runs after this function has returned; app is held
// by reference and must still exist then.
void spawn_note_window(App& app, std::string label, std::optional<std::string> scope,
                       std::optional<std::string> anchor) {
  app.platform().post_to_main([&app, label = std::move(label), scope = std::move(scope), anchor = std::move(anchor)] {
    build_note_window(app, label, scope, anchor);
  });
}

// Reads only `scope` and `anchor_date`. A scope that isn't a string is ignored, while an
// anchor_date that isn't a string clears the date: {"scope": 5, "anchor_date": null} keeps the
// scope and clears the anchor. A missing key changes nothing.
Result<AppSettings> patch_note(App& app, const std::string& label, const Json& patch) {
  auto stashed = stashed_labels(app);
  auto stored = app.state().with_db([&](Database& db) -> Result<AppSettings> {
    std::vector<NoteWin> list = load_settings(db).note_windows;
    NoteWin* note = find_note(list, label);
    if (!note) return err(note::entry_write_failed_text(label));
    if (patch.is_object()) {
      if (auto it = patch.find("scope"); it != patch.end() && it->is_string()) note->scope = it->get<std::string>();
      if (auto it = patch.find("anchor_date"); it != patch.end()) {
        if (it->is_string())
          note->anchor_date = it->get<std::string>();
        else
          note->anchor_date.reset();
      }
    }
    auto written = store_notes(db, list, stashed);
    if (!written) {
      log_store_failure(written);
      return err(note::entry_write_failed_text(label));
    }
    return written;
  });
  if (stored) emit_settings_changed(app, stored.value());
  return stored;
}

void drag_note(App& app, const std::string& label) {
  if (!app.platform().has_window(label)) return;
  (void)app.platform().start_dragging(label);
  // A new drag replaces the watch of an earlier one, leaving one timer per label.
  cancel_drag_watch(app, label);
  std::optional<widget::PxPoint> start;
  if (auto ws = app.platform().window_state(label)) start = widget::PxPoint{ws->position.x, ws->position.y};
  auto watch = std::make_shared<note::DragWatch>(start);
  platform::TimerId id = app.platform().start_timer(
      note::DragWatch::kPollGap, [&app, label, watch] { return drag_watch_tick(app, label, *watch); });
  note_state(app).drag_timers.emplace_back(label, id);
}

void close_note(App& app, const std::string& label) {
  if (app.platform().has_window(label)) (void)app.platform().close_window(label);
}

// One visible note is enough to put all open ones away, hidden windows included; the stash comes
// back only when none is visible.
void toggle_notes(App& app) {
  std::vector<std::string> open;
  bool any_visible = false;
  for (const auto& label : note::labels()) {
    auto ws = app.platform().window_state(label);
    if (!ws) continue;
    open.push_back(label);
    any_visible = any_visible || ws->visible;
  }
  if (any_visible)
    put_notes_away(app, open);
  else
    bring_notes_back(app);
}

// Visible records reopen and hidden ones go to the stash. load_settings supplies the legacy note
// only when stored_note_windows gives nothing, and that note is written as a record only if
// visible.
void reopen_notes(App& app) {
  std::vector<NoteWin> hidden;
  std::vector<std::string> reopen;
  app.state().with_db([&](Database& db) {
    std::vector<NoteWin> stored = stored_note_windows(db);
    if (stored.empty()) {
      // Nothing stored yet: the legacy single note opens again if it was open.
      std::vector<NoteWin> legacy = load_settings(db).note_windows;
      std::erase_if(legacy, [](const NoteWin& n) { return !n.visible; });
      if (!legacy.empty()) log_store_failure(store_notes(db, legacy, {}));
      stored = legacy;
    }
    for (const auto& n : stored) {
      if (n.visible)
        reopen.push_back(n.label);
      else
        hidden.push_back(n);
    }
  });
  // Filled before any posted build runs: build_note_window rewrites the list and would otherwise
  // drop the hidden records.
  note_state(app).stash.set(hidden);
  for (auto& label : reopen) spawn_note_window(app, label, std::nullopt, std::nullopt);
  notify_counts(app);
}

}  // namespace vq
