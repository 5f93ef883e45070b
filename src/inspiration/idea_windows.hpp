#pragma once
// The library window "inspiration-main" and the whiteboard window
// "inspiration-canvas": built hidden on first use, shown once their page has
// loaded, hidden instead of closed, their place kept in window.json. Also
// what a page asked for while it loaded (a canvas, an idea to locate), the
// idea selected in the library, and the page-load hook of these windows.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "app/app.hpp"
#include "app/command_table.hpp"
#include "base/locked.hpp"
#include "inspiration/idea_window_state.hpp"
#include "platform/timers.hpp"
#include "shell/secondary_windows.hpp"

namespace vq {

enum class IdeaWindow { Library, Whiteboard };

// An App part.
struct IdeaWindowsState {
  std::atomic<bool> pending_show_main{false};
  std::atomic<bool> pending_show_canvas{false};
  std::atomic<bool> pending_show_quick{false};
  Locked<std::optional<std::string>> pending_canvas_id;
  Locked<std::optional<std::string>> idea_to_locate;
  Locked<std::optional<std::string>> selected_idea;
  // The debounced geometry saves: main-loop timers, so main thread only.
  bool main_dirty = false, canvas_dirty = false;
  std::optional<platform::TimerId> main_saver, canvas_saver;
  // Held from reading window.json to writing it: one window's save keeps the other's keys.
  std::mutex state_file;
};

inline IdeaWindowsState& idea_windows(App& app) { return app.part<IdeaWindowsState>(); }
void install_idea_windows(App& app);

void show_idea_main(App& app);
bool is_idea_main_visible(App& app);
void emit_idea_main_visibility(App& app, bool visible);
void open_idea_canvas(App& app, std::string id);
void open_idea_in_main(App& app, const std::string& id);

// Only a shown window's place is saved: a hidden one keeps in window.json the
// place it was closed at.
void save_idea_main_state(App& app);
void save_idea_canvas_state(App& app);
// Marks the window's geometry as changed; a main-loop timer writes it 400 ms
// after the last change (and every 400 ms while it keeps changing).
void schedule_idea_window_save(App& app, IdeaWindow which);

// The page-load hook for labels that begin with "inspiration".
void on_idea_page_loaded(App& app, std::string_view label);

void register_idea_window_commands(CommandTable& table);

}  // namespace vq
