#pragma once
// The application shell as the core sees it. The GTK implementation lives in
// platform/gtk/, a headless one for tests and velquist-invoke in platform/fake/.
// No toolkit type crosses this interface.
#include <filesystem>
#include <functional>
#include <string_view>

#include "base/json.hpp"
#include "platform/desktop.hpp"
#include "platform/desktop_entries.hpp"
#include "platform/dialogs.hpp"
#include "platform/hotkeys.hpp"
#include "platform/screens.hpp"
#include "platform/sound.hpp"
#include "platform/timers.hpp"
#include "platform/tray.hpp"
#include "platform/windows.hpp"

namespace vq::platform {

class Platform : public Windows,
                 public Screens,
                 public Dialogs,
                 public Desktop,
                 public DesktopEntries,
                 public Tray,
                 public Hotkeys,
                 public Sound,
                 public Timers {
 public:
  ~Platform() override = default;

  // Events to every window, or to the window with this label (a missing label
  // is ignored). Callable from any thread; per-window order is kept.
  virtual void emit(std::string_view event, JsonOut payload) = 0;
  virtual void emit_to(std::string_view label, std::string_view event, JsonOut payload) = 0;
  // Whether what receives the events keeps the last payload of an event, so
  // a later one may carry only what changed since (the pages do,
  // web/src/bridge/keptPayloads.ts). Otherwise every event is whole.
  virtual bool keeps_payloads() const = 0;

  // Runs `job` on the main thread's loop. Callable from any thread.
  virtual void post_to_main(std::function<void()> job) = 0;
  virtual bool on_main_thread() const = 0;

  // Lets pages load files below `dir` through the asset scheme.
  virtual void add_asset_scope(const std::filesystem::path& dir) = 0;

  // Ends the event loop; the process exits with `code`. Callable from any thread.
  virtual void request_exit(int code) = 0;

  // Starts this program again as a new process on a fresh read of its
  // configuration, then ends as request_exit(0) does. An error, with
  // nothing ended, when the new process could not be started.
  virtual Status restart() = 0;
};

}  // namespace vq::platform
