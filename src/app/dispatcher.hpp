#pragma once
// Routes every call from a page to its command and answers it exactly once.
#include <functional>
#include <string>
#include <string_view>

#include "app/args.hpp"

namespace vq {

class App;

// ok=true with the JSON value, or ok=false with the error text as a JSON string.
using ReplyFn = std::function<void(bool ok, JsonOut value)>;

// False when no command has that exact name (the caller answers
// "Command {} not found"). Sync commands answer before returning; async ones
// run on the worker pool and answer on the main thread when done.
bool dispatch_command(App& app, std::string_view name, Payload payload, std::string window, ReplyFn reply);

std::string command_not_found_text(std::string_view name);

}  // namespace vq
