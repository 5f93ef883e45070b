#pragma once
// A headless shell: records events and asset scopes, runs main-thread jobs
// when the owner pumps them. Used by the core tests and velquist-invoke.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.hpp"

namespace vq::platform {

struct RecordedEvent {
  std::string target;  // empty: every window
  std::string event;
  Json payload;
};

class FakePlatform : public Platform {
 public:
  FakePlatform();

  void emit(std::string_view event, const Json& payload) override;
  void emit_to(std::string_view label, std::string_view event, const Json& payload) override;
  void post_to_main(std::function<void()> job) override;
  bool on_main_thread() const override;
  void add_asset_scope(const std::filesystem::path& dir) override;
  void request_exit(int code) override;

  // Runs queued main-thread jobs until `done` holds (checked after each job).
  void pump_until(const std::function<bool()>& done);
  // Runs the jobs queued now, without waiting.
  void pump();

  std::vector<RecordedEvent> take_events();
  std::vector<std::filesystem::path> asset_scopes() const;
  std::optional<int> exit_code() const;

 private:
  std::thread::id main_thread_;
  mutable std::mutex mutex_;
  std::condition_variable jobs_ready_;
  std::deque<std::function<void()>> jobs_;
  std::vector<RecordedEvent> events_;
  std::vector<std::filesystem::path> scopes_;
  std::optional<int> exit_code_;
};

}  // namespace vq::platform
