#pragma once
// The sticky-note windows "note-1" … "note-5" in the running program. Each
// note's place, size, scope, anchor date and visibility is a record of the
// setting `note_windows`; a note put away from the tray keeps its record,
// marked not visible, until it is brought back (also over a restart).
// Main thread only.
//
// For the tray (its "note" entry and that entry's text):
//   toggle_notes(app)           put every open note away, or bring them back
//   open_new_note(app)          the first free label, with the stored or default look
//   count_note_windows(app)     {visible records, notes put away}
//   on_note_count_change(app, fn)  fn runs whenever those counts may have changed
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "base/locked.hpp"
#include "platform/timers.hpp"
#include "settings/settings_record.hpp"

namespace vq {

// An App part.
struct NoteState {
  // Labels whose window is being built.
  Locked<std::set<std::string>> opening;
  // Notes put away from the tray, in the order they went.
  Locked<std::vector<NoteWin>> stash;
  // Main thread only.
  std::vector<std::function<void()>> count_listeners;
  std::vector<std::pair<std::string, platform::TimerId>> drag_timers;
};

inline NoteState& note_state(App& app) { return app.part<NoteState>(); }

struct NoteCounts {
  int visible = 0;
  int stashed = 0;
};

NoteCounts count_note_windows(App& app);
void on_note_count_change(App& app, std::function<void()> listener);

// `note_open`: picks the first free label and builds its window on the next
// turn of the loop; the error text when all five are busy.
Status open_note(App& app, std::optional<std::string> scope, std::optional<std::string> anchor);
Status open_new_note(App& app);
// Builds the window of `label` on the next turn of the loop; a given scope or
// anchor replaces the stored one.
void spawn_note_window(App& app, std::string label, std::optional<std::string> scope,
                       std::optional<std::string> anchor);

// `note_patch`: the record after the change, or "便签条目 {} 写入失败".
Result<AppSettings> patch_note(App& app, const std::string& label, const Json& patch);
// `note_drag`: lets the user move the note and stores its place once it rests.
void drag_note(App& app, const std::string& label);
// `note_close`: the close request removes the note's record.
void close_note(App& app, const std::string& label);

void toggle_notes(App& app);

// Start-up: notes put away stay put away; the others open again.
void reopen_notes(App& app);

}  // namespace vq
