#pragma once
// The application handle: what every command body, event emitter and thread
// reaches the running program through.
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/app_state.hpp"
#include "app/command_table.hpp"
#include "base/thread_pool.hpp"
#include "platform/platform.hpp"
#include "settings/data_dir.hpp"
#include "shell/hotkey_state.hpp"

namespace vq {

class App {
 public:
  App(platform::Platform& platform, std::filesystem::path default_data_dir);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  platform::Platform& platform() { return platform_; }
  DataDir& data_dir() { return data_dir_; }
  const CommandTable& commands() const { return commands_; }
  CommandTable& commands() { return commands_; }

  // Set once by setup; every command and thread runs after that.
  AppState& state() { return *state_; }
  bool has_state() const { return state_ != nullptr; }
  void install_state(std::unique_ptr<AppState> state) { state_ = std::move(state); }

  HotkeyMap& hotkey_map() { return hotkey_map_; }
  HotkeyConflicts& hotkey_conflicts() { return hotkey_conflicts_; }

  // Async command bodies run on the workers; long file, network and database
  // jobs on the blocking pool.
  ThreadPool& workers() { return *workers_; }
  ThreadPool& blocking() { return *blocking_; }

  void emit(std::string_view event, JsonOut payload) { platform_.emit(event, std::move(payload)); }
  void emit_to(std::string_view label, std::string_view event, JsonOut payload) {
    platform_.emit_to(label, event, std::move(payload));
  }

 private:
  platform::Platform& platform_;
  DataDir data_dir_;
  CommandTable commands_;
  std::unique_ptr<AppState> state_;
  HotkeyMap hotkey_map_;
  HotkeyConflicts hotkey_conflicts_;
  std::unique_ptr<ThreadPool> workers_;
  std::unique_ptr<ThreadPool> blocking_;
};

}  // namespace vq
