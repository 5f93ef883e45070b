#pragma once
// Windows of the shell, addressed by label. Every call runs on the main thread
// (the GTK implementation aborts otherwise); other threads go through
// `post_to_main` or `run_on_main_and_wait`. Sizes and positions are in the
// toolkit's logical pixels; `scale` turns them into physical ones.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vq::platform {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

struct WindowOptions {
  std::string label;
  // Appended to the page address: "" for the widget, "#/note?w=note-2", ...
  std::string route;
  std::string title = "Velquist";
  Size size{800, 600};
  std::optional<Point> position;  // none: the window manager places it
  std::optional<Size> min_size;
  std::optional<Size> max_size;
  bool decorated = true;
  bool transparent = false;
  bool resizable = true;
  // The window manager's maximise and minimise (buttons and menu entries).
  bool maximizable = true;
  bool minimizable = true;
  // Centred on the screen at creation, unless `position` is given.
  bool centred = false;
  bool visible = true;
  bool skip_taskbar = false;
  bool always_on_top = false;
  bool focus = true;
  // Files dragged in from the desktop reach the page as "window:file-drag".
  bool file_drop = false;
  // Layered compositing whatever set_compositing says: for a page whose own
  // content needs it (the skin store's previews blur what lies behind them).
  bool always_composited = false;
};

struct WindowState {
  Point position;   // outer, logical
  Size size;        // inner, logical
  Size outer_size;  // with the frame, logical
  int scale = 1;
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool focused = false;
  bool always_on_top = false;
  bool decorated = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  std::string title;
};

// PointerEntered: the pointer came into the window from outside it.
enum class WindowEventKind { CloseRequested, Moved, Resized, FocusGained, FocusLost, Destroyed, PointerEntered };

struct WindowEvent {
  WindowEventKind kind;
  Point position;  // Moved
  Size size;       // Resized
};

// Returns true to keep the window open on CloseRequested; ignored otherwise.
using WindowEventHandler = std::function<bool(const WindowEvent&)>;

// Reloaded: our page loaded again in a window that had shown it (a fresh
// view after a compositing change or a web process crash).
enum class PageLoad { Started, Finished, Reloaded };

// What a drag from another program offers, one slot per kind of data.
struct DragOffer {
  std::vector<std::string> paths;      // text/uri-list, local files only
  std::optional<std::string> moz_url;  // text/x-moz-url or _NETSCAPE_URL: address, line break, title
  std::optional<std::string> text;     // plain text
};

enum class DragStep { Enter, Over, Leave, Drop };

struct DragReport {
  DragStep step = DragStep::Enter;
  Point position;  // physical pixels from the view's top-left corner
  bool shift = false;
  DragOffer offer;  // Enter and Drop only
};

// Called for drags that come from other programs; on Enter it answers
// whether the drag is taken (a copy) or refused for its whole course.
using DropHandler = std::function<bool(const DragReport&)>;

class Windows {
 public:
  virtual ~Windows() = default;

  // Fails when the label is taken.
  virtual Status create_window(const WindowOptions& window_options) = 0;
  virtual bool has_window(std::string_view label) const = 0;
  virtual std::vector<std::string> window_labels() const = 0;
  virtual Result<WindowState> window_state(std::string_view label) const = 0;

  virtual Status show_window(std::string_view label) = 0;
  virtual Status hide_window(std::string_view label) = 0;
  virtual Status focus_window(std::string_view label) = 0;
  // Asks the window to close: its handler may keep it; otherwise it is destroyed.
  virtual Status close_window(std::string_view label) = 0;
  virtual Status destroy_window(std::string_view label) = 0;

  virtual Status move_window(std::string_view label, Point position) = 0;
  virtual Status resize_window(std::string_view label, Size size) = 0;
  // Maps a shown window again at `position` without giving it the focus: a
  // window manager that keeps windows partly on the screen refuses a narrow
  // window flush with the edge to a move, and takes that place at a map.
  virtual Status remap_window_at(std::string_view label, Point position) = 0;
  virtual Status set_size_limits(std::string_view label, std::optional<Size> min, std::optional<Size> max) = 0;
  virtual Status set_resizable(std::string_view label, bool resizable) = 0;
  virtual Status set_always_on_top(std::string_view label, bool on_top) = 0;
  virtual Status set_skip_taskbar(std::string_view label, bool skip) = 0;
  virtual Status set_title(std::string_view label, std::string_view title) = 0;
  virtual Status minimize_window(std::string_view label) = 0;
  virtual Status unminimize_window(std::string_view label) = 0;
  virtual Status maximize_window(std::string_view label) = 0;
  virtual Status unmaximize_window(std::string_view label) = 0;
  // Lets the window follow the pointer while the left button is held.
  virtual Status start_dragging(std::string_view label) = 0;

  // Takes over drags from other programs on the window's view (its own drop
  // handling never sees them); a later call replaces the handler.
  virtual Status set_drop_handler(std::string_view label, DropHandler handler) = 0;

  // One handler per window; a later call replaces it.
  virtual Status set_window_event_handler(std::string_view label, WindowEventHandler handler) = 0;

  // Layered compositing of the views: CSS backdrop-filter draws only with
  // it, and it costs every view tens of megabytes. Off until asked for.
  // Turning it on reaches the open views at once; turning it off reaches
  // views made later and each open view at its next page load (the toolkit
  // keeps a live view's layers until then).
  virtual void set_compositing(bool on) = 0;
};

std::string window_not_found_text(std::string_view label);

}  // namespace vq::platform
