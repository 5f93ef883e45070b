/*
 * Creates, shows, hides and remembers the library and whiteboard windows, and registers their
 * commands. A window is built on first demand in a task posted to the main thread, placed from
 * window.json; meanwhile the request waits in IdeaWindowsState until on_idea_page_loaded or a
 * command from the page collects it. Moves and resizes are saved by a timer, while a close request
 * saves at once and then hides the window. Both windows share one file, so save_state reads it
 * afresh and changes only the fields of its own window.
 */
#include "inspiration/idea_windows.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/event_names.hpp"
#include "base/json.hpp"
#include "inspiration/idea_texts.hpp"
#include "inspiration/quick_capture.hpp"
#include "shell/external_files.hpp"
#include "shell/secondary_windows.hpp"
#include "shell/tray_texts.hpp"

namespace vq {
namespace {

// The savers' tick: a window being dragged is written about once per tick instead of once per
// event.
constexpr auto kSaveDelay = std::chrono::milliseconds(400);

std::optional<std::filesystem::path> state_file_path(App& app) {
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return std::nullopt;
  return dir.value() / "window.json";
}

MainWinState load_state(App& app) {
  auto path = state_file_path(app);
  return path ? load_idea_window_state(*path) : MainWinState{};
}

struct Geometry {
  std::optional<std::int32_t> x, y, w, h;
  bool maximized = false;
  bool pinned = false;
};

// Outer position and inner size in physical pixels, as the window stands now.
std::optional<Geometry> read_geometry(App& app, std::string_view label) {
  auto state = app.platform().window_state(label);
  if (!state) return std::nullopt;
  // The platform reports logical units, so x = 100 at scale 2 is stored as 200. A scale below 1
  // counts as 1, which keeps the products from collapsing to zero.
  const int s = std::max(1, state->scale);
  return Geometry{state->position.x * s,  state->position.y * s, state->size.width * s,
                  state->size.height * s, state->maximized,      state->always_on_top};
}

void save_state(App& app, std::string_view label, void (*apply)(MainWinState&, const Geometry&)) {
  auto path = state_file_path(app);
  if (!path) return;
  // Held across the load, the change and the write. Otherwise two saves could load the same old
  // document, and the later write would undo the earlier one.
  std::lock_guard lock(idea_windows(app).state_file);
  auto geometry = read_geometry(app, label);
  // Without a readable window the file keeps its last values.
  if (!geometry) return;
  MainWinState doc = load_idea_window_state(*path);
  apply(doc, *geometry);
  write_idea_window_state(*path, doc);
}

// The division drops the remainder: 801 physical pixels at scale 2 give 400.
platform::Size to_logical(std::int64_t w, std::int64_t h, int scale) {
  return {static_cast<int>(w / scale), static_cast<int>(h / scale)};
}

// Callers divide by the result, so it is at least 1, even when the window's state cannot be read.
int scale_of(App& app, std::string_view label) {
  auto state = app.platform().window_state(label);
  return state ? std::max(1, state->scale) : 1;
}

std::vector<platform::Monitor> monitors(App& app) { return app.platform().monitors(); }

// Needs all four values and some overlap with a present monitor. A place saved on a monitor that
// has since been unplugged fails, and the builders then do not move the window there.
bool rect_usable(App& app, const std::optional<std::int32_t>& x, const std::optional<std::int32_t>& y,
                 const std::optional<std::int32_t>& w, const std::optional<std::int32_t>& h) {
  return x && y && w && h && rect_on_any_monitor(monitors(app), *x, *y, *w, *h);
}

bool on_library_event(App& app, const platform::WindowEvent& e) {
  using K = platform::WindowEventKind;
  if (e.kind == K::Moved || e.kind == K::Resized) schedule_idea_window_save(app, IdeaWindow::Library);
  if (e.kind != K::CloseRequested) return false;
  // Saved before hiding, because save_idea_main_state skips a window that is not visible.
  save_idea_main_state(app);
  (void)app.platform().hide_window(kIdeaMainLabel);
  emit_idea_main_visibility(app, false);
  return true;
}

bool on_whiteboard_event(App& app, const platform::WindowEvent& e) {
  using K = platform::WindowEventKind;
  if (e.kind == K::Moved || e.kind == K::Resized) schedule_idea_window_save(app, IdeaWindow::Whiteboard);
  if (e.kind != K::CloseRequested) return false;
  // Here too the save has to come before the hiding; unlike the library, the whiteboard announces
  // no change of visibility.
  save_idea_canvas_state(app);
  (void)app.platform().hide_window(kIdeaCanvasLabel);
  return true;
}

void build_library_window(App& app) {
  // show_idea_main may post this task twice before the first has run; the second then finds the
  // window and does nothing.
  if (app.platform().has_window(kIdeaMainLabel)) return;
  MainWinState saved = load_state(app);
  const bool use_rect = rect_usable(app, saved.x, saved.y, saved.w, saved.h);
  auto options = secondary_window_options(secondary_window(kIdeaMainLabel));
  options.always_on_top = saved.pin;
  options.centred = !use_rect;
  if (!app.platform().create_window(options)) return;
  if (use_rect) {
    // Asked only after create_window, since the scale is read from the window itself.
    const int s = scale_of(app, kIdeaMainLabel);
    // The largest size is a logical limit: 640 × 1600 at the window's scale.
    const std::int64_t w = std::min<std::int64_t>(640LL * s, std::max(*saved.w, 1));
    // At scale 2 the limits are 1280 × 3200 physical pixels: a saved width of 2000 is cut to 1280,
    // which to_logical turns into 640. A saved size below 1 is raised to 1 first.
    const std::int64_t h = std::min<std::int64_t>(1600LL * s, std::max(*saved.h, 1));
    (void)app.platform().move_window(kIdeaMainLabel, {*saved.x / s, *saved.y / s});
    (void)app.platform().resize_window(kIdeaMainLabel, to_logical(w, h, s));
  }
  (void)app.platform().set_window_event_handler(
      kIdeaMainLabel, [&app](const platform::WindowEvent& e) { return on_library_event(app, e); });
}

void build_whiteboard_window(App& app) {
  if (app.platform().has_window(kIdeaCanvasLabel)) return;
  // A file without a canvas entry gives empty coordinates, so the rectangle is not usable and the
  // window opens centred.
  CanvasGeom saved = load_state(app).canvas.value_or(CanvasGeom{});
  const bool use_rect = rect_usable(app, saved.x, saved.y, saved.w, saved.h);
  auto options = secondary_window_options(secondary_window(kIdeaCanvasLabel));
  options.centred = !use_rect && !saved.maximized;
  if (!app.platform().create_window(options)) return;
  if (use_rect) {
    const int s = scale_of(app, kIdeaCanvasLabel);
    (void)app.platform().move_window(kIdeaCanvasLabel, {*saved.x / s, *saved.y / s});
    (void)app.platform().resize_window(kIdeaCanvasLabel, to_logical(std::max(*saved.w, 1), std::max(*saved.h, 1), s));
  }
  if (saved.maximized) (void)app.platform().maximize_window(kIdeaCanvasLabel);
  (void)app.platform().set_window_event_handler(
      kIdeaCanvasLabel, [&app](const platform::WindowEvent& e) { return on_whiteboard_event(app, e); });
}

// The results are dropped on purpose of order alone: a step that fails does not keep the next from
// being tried.
void bring_forward(App& app, std::string_view label) {
  (void)app.platform().unminimize_window(label);
  (void)app.platform().show_window(label);
  (void)app.platform().focus_window(label);
}

// Starts a timer that goes on for as long as its ticks find changes. Events at 0 ms and 500 ms are
// saved by the ticks at 400 and 800; the tick at 1200 finds nothing new and stops the timer.
void run_saver(App& app, IdeaWindow which) {
  auto& st = idea_windows(app);
  // The callback keeps references to this flag and to the timer slot, so the state object must
  // outlive the timer.
  bool& dirty = which == IdeaWindow::Library ? st.main_dirty : st.canvas_dirty;
  auto& timer = which == IdeaWindow::Library ? st.main_saver : st.canvas_saver;
  timer = app.platform().start_timer(kSaveDelay, [&app, &dirty, &timer, which] {
    // Cleared before the save rather than after it, so a change that arrives during the save is
    // left for the next tick.
    if (!std::exchange(dirty, false)) {
      // schedule_idea_window_save starts a timer only when this slot is empty; without the reset,
      // later moves would no longer be saved.
      timer.reset();
      return false;
    }
    if (which == IdeaWindow::Library)
      save_idea_main_state(app);
    else
      save_idea_canvas_state(app);
    return true;
  });
}

}  // namespace

// Has to run before the windows are used: the pending requests, timers and file lock used here
// live in this part.
void install_idea_windows(App& app) { app.install_part<IdeaWindowsState>(); }

bool is_idea_main_visible(App& app) { return library_window_showing(app); }

// Sends the event and sets the menu text from the same flag, so the two stay in step as long as
// changes of visibility go through here.
void emit_idea_main_visibility(App& app, bool visible) {
  app.emit(events::kInspirationMainVisibility, Json{{"visible", visible}});
  set_idea_menu_text(app, visible);
}

void show_idea_main(App& app) {
  if (!app.platform().has_window(kIdeaMainLabel)) {
    // Set before the task is posted, so the request is in place when the page loads. Neither
    // showing nor the visibility event happens here; on_idea_page_loaded does both.
    idea_windows(app).pending_show_main = true;
    app.platform().post_to_main([&app] { build_library_window(app); });
    return;
  }
  bring_forward(app, kIdeaMainLabel);
  emit_idea_main_visibility(app, true);
}

void open_idea_canvas(App& app, std::string id) {
  auto& st = idea_windows(app);
  if (!app.platform().has_window(kIdeaCanvasLabel)) {
    // A new window has no page yet that could receive the open event. The id waits until the page
    // asks with inspiration_take_pending_canvas; another call before the window exists replaces
    // it.
    st.pending_canvas_id.set(std::move(id));
    st.pending_show_canvas = true;
    app.platform().post_to_main([&app] { build_whiteboard_window(app); });
    return;
  }
  app.emit_to(kIdeaCanvasLabel, events::kInspirationCanvasOpen, Json{{"id", id}});
  bring_forward(app, kIdeaCanvasLabel);
}

void open_idea_in_main(App& app, const std::string& id) {
  hide_quick_capture(app);
  auto& st = idea_windows(app);
  // The window can exist while its page is still loading, which pending_show_main reveals. An
  // event sent then could be missed, so the id is stored for on_idea_page_loaded instead.
  if (st.pending_show_main || !app.platform().has_window(kIdeaMainLabel)) {
    st.idea_to_locate.set(id);
    show_idea_main(app);
    return;
  }
  show_idea_main(app);
  app.emit_to(kIdeaMainLabel, events::kInspirationIdeaLocate, Json{{"id", id}});
}

namespace {

// GTK reports a hidden window's place as where it would be centred: only a
// shown window's place is its own. A closed window was saved as it closed.
bool shown(App& app, std::string_view label) {
  auto state = app.platform().window_state(label);
  return state && state->visible;
}

}  // namespace

void save_idea_main_state(App& app) {
  if (!shown(app, kIdeaMainLabel)) return;
  save_state(app, kIdeaMainLabel, [](MainWinState& doc, const Geometry& g) {
    doc.x = g.x;
    doc.y = g.y;
    doc.w = g.w;
    doc.h = g.h;
    doc.maximized = g.maximized;
    doc.pin = g.pinned;
  });
}

void save_idea_canvas_state(App& app) {
  if (!shown(app, kIdeaCanvasLabel)) return;
  save_state(app, kIdeaCanvasLabel, [](MainWinState& doc, const Geometry& g) {
    // Replaces the canvas entry as a whole; the library's rectangle and pin go back to the file as
    // they were read.
    doc.canvas = CanvasGeom{g.x, g.y, g.w, g.h, g.maximized};
  });
}

void schedule_idea_window_save(App& app, IdeaWindow which) {
  auto& st = idea_windows(app);
  (which == IdeaWindow::Library ? st.main_dirty : st.canvas_dirty) = true;
  auto& timer = which == IdeaWindow::Library ? st.main_saver : st.canvas_saver;
  // With a timer already running, setting the flag is enough: its next tick picks the change up.
  if (!timer) run_saver(app, which);
}

void on_idea_page_loaded(App& app, std::string_view label) {
  auto& st = idea_windows(app);
  if (label == kIdeaCanvasLabel) {
    // The exchange uses the request up, so a later reload of the page does not bring the window
    // forward again. The canvas id is not sent here, as the page fetches it itself.
    if (st.pending_show_canvas.exchange(false) && app.platform().has_window(label)) {
      (void)app.platform().show_window(label);
      (void)app.platform().focus_window(label);
    }
  } else if (label == kIdeaMainLabel) {
    if (st.pending_show_main.exchange(false)) {
      if (app.platform().has_window(label)) bring_forward(app, label);
      emit_idea_main_visibility(app, true);
    }
    // Also after a reload of the page: an id stored meanwhile is still handed over.
    auto id = st.idea_to_locate.with([](auto& slot) { return std::exchange(slot, std::nullopt); });
    if (id) app.emit_to(kIdeaMainLabel, events::kInspirationIdeaLocate, Json{{"id", *id}});
  }
  // The quick-capture window stays hidden until it is summoned.
}

void register_idea_window_commands(CommandTable& table) {
  table.add("inspiration_open_main", CommandKind::Sync, [](CommandContext& ctx) -> Status {
    show_idea_main(ctx.app);
    return {};
  });
  table.add("inspiration_open_canvas", CommandKind::Sync, arg_of<arg::Text>("id"),
            [](CommandContext& ctx, std::string id) -> Status {
              open_idea_canvas(ctx.app, std::move(id));
              return {};
            });
  // Reading empties the slot in the same step, so an id is handed out once and a repeated call
  // gets none.
  table.add("inspiration_take_pending_canvas", CommandKind::Sync,
            [](CommandContext& ctx) -> Result<std::optional<std::string>> {
              return idea_windows(ctx.app).pending_canvas_id.with(
                  [](auto& slot) { return std::exchange(slot, std::nullopt); });
            });
  table.add("idea_open_in_main", CommandKind::Sync, arg_of<arg::Id>("id"),
            [](CommandContext& ctx, std::string id) -> Status {
              open_idea_in_main(ctx.app, id);
              return {};
            });
  table.add("idea_report_selection", CommandKind::Sync, arg_of<arg::OptId>("id"),
            [](CommandContext& ctx, std::optional<std::string> id) -> Status {
              idea_windows(ctx.app).selected_idea.set(std::move(id));
              return {};
            });
  table.add("idea_external_route", CommandKind::Sync, [](CommandContext& ctx) -> Result<std::optional<std::string>> {
    // The reported selection stays stored while the library is hidden, so visibility is checked
    // first; a hidden library gives no id.
    if (!is_idea_main_visible(ctx.app)) return std::optional<std::string>{};
    return idea_windows(ctx.app).selected_idea.get();
  });
  table.add("inspiration_main_visible", CommandKind::Sync,
            [](CommandContext& ctx) -> Result<bool> { return is_idea_main_visible(ctx.app); });
  table.add("inspiration_pin_state", CommandKind::Sync, [](CommandContext& ctx) -> Result<bool> {
    auto state = ctx.app.platform().window_state(kIdeaMainLabel);
    // Answers from the live window, not from the file; a window whose state cannot be read counts
    // as not pinned.
    return state && state->always_on_top;
  });
  table.add("inspiration_toggle_pin", CommandKind::Sync, [](CommandContext& ctx) -> Result<bool> {
    auto& app = ctx.app;
    if (!app.platform().has_window(kIdeaMainLabel)) return err(texts::kIdeaWindowMissing);
    auto state = app.platform().window_state(kIdeaMainLabel);
    if (!state) return state.take_error();
    // The new value is the opposite of what the window reports now, so it stays right even if the
    // file is out of date.
    const bool pinned = !state->always_on_top;
    VQ_TRY(app.platform().set_always_on_top(kIdeaMainLabel, pinned));
    // Writes nothing while the library is hidden; the pin is then taken from the window at its
    // next save.
    save_idea_main_state(app);
    return pinned;
  });
}

}  // namespace vq
