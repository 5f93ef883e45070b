#pragma once
// The application handle: what every command body, event emitter and thread
// reaches the running program through. The subsystems keep their own runtime
// state here as parts, installed once at setup and reached by type.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/app_state.hpp"
#include "app/command_table.hpp"
#include "app/data_dir.hpp"
#include "base/thread_pool.hpp"
#include "platform/platform.hpp"

namespace vq {

namespace detail {
std::size_t next_part_slot();
// One slot per part type, numbered on first use.
template <class T>
std::size_t part_slot() {
  static const std::size_t slot = next_part_slot();
  return slot;
}
}  // namespace detail

class App {
 public:
  // `commands` is the whole table: the program's level fills it.
  App(platform::Platform& platform, std::filesystem::path default_data_dir, CommandTable commands);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  platform::Platform& platform() { return platform_; }
  DataDir& data_dir() { return data_dir_; }
  const CommandTable& commands() const { return commands_; }

  // Set once by setup; every command and thread runs after that.
  AppState& state() { return *state_; }
  bool has_state() const { return state_ != nullptr; }
  void install_state(std::unique_ptr<AppState> state) { state_ = std::move(state); }

  // A subsystem's state, made once during setup (main thread, before any
  // command or thread that reads it) and kept until the application goes.
  template <class T, class... Args>
  T& install_part(Args&&... args) {
    const std::size_t slot = detail::part_slot<T>();
    if (slot < slots_.size() && slots_[slot])
      throw std::logic_error(std::string("part installed twice: ") + typeid(T).name());
    auto owned = std::make_shared<T>(std::forward<Args>(args)...);
    if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
    slots_[slot] = owned.get();
    parts_.push_back(std::move(owned));
    return *static_cast<T*>(slots_[slot]);
  }
  template <class T>
  T& part() {
    const std::size_t slot = detail::part_slot<T>();
    if (slot >= slots_.size() || !slots_[slot])
      throw std::logic_error(std::string("part not installed: ") + typeid(T).name());
    return *static_cast<T*>(slots_[slot]);
  }
  template <class T>
  bool has_part() const {
    const std::size_t slot = detail::part_slot<T>();
    return slot < slots_.size() && slots_[slot] != nullptr;
  }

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
  const CommandTable commands_;
  // Parts outlive the state: its threads stop before the parts they use go.
  std::vector<std::shared_ptr<void>> parts_;  // in install order
  std::vector<void*> slots_;                  // by part slot
  std::unique_ptr<AppState> state_;
  std::unique_ptr<ThreadPool> workers_;
  std::unique_ptr<ThreadPool> blocking_;
};

}  // namespace vq
