#pragma once
// A platform that owns the event loop: what `run_app` builds and runs.
#include <chrono>
#include <functional>
#include <string>

#include "base/json.hpp"
#include "platform/platform.hpp"

namespace vq::platform {

// ok=true with the value, or ok=false with the error text as a JSON string.
using ReplyFn = std::function<void(bool ok, JsonOut value)>;

struct ShellHooks {
  // Runs once on the main thread when the loop is ready and the configured
  // windows exist. An error ends the program; a desktop shell first shows its
  // text to the user (who may not see standard error).
  std::function<Status()> ready;
  // Every load start and finish of a window's page, on the main thread.
  std::function<void(const std::string& label, PageLoad event)> page_loaded;
  // A program command from the page of window `label` (shell operations never
  // reach it). Must answer exactly once, on the main thread.
  std::function<void(const std::string& label, const std::string& command, Json args, ReplyFn reply)> command;
};

class Shell : public Platform {
 public:
  // Its events go to the pages.
  bool keeps_payloads() const override { return true; }

  // Creates the configured windows, runs the loop until an exit is requested
  // and returns the exit code.
  virtual int run(ShellHooks hooks) = 0;

  // After `run`: keeps serving main-thread jobs (dialogs answer "cancelled",
  // no new windows) until `finished` holds or `limit` has passed, so that
  // background work waiting on the main thread can end. False on timeout.
  virtual bool wind_down(const std::function<bool()>& finished, std::chrono::milliseconds limit) = 0;
};

}  // namespace vq::platform
