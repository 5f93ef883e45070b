#include "platform/fake/fake_platform.hpp"

namespace vq::platform {

FakePlatform::FakePlatform() : main_thread_(std::this_thread::get_id()) {}

void FakePlatform::emit(std::string_view event, const Json& payload) {
  std::lock_guard lock(mutex_);
  events_.push_back({"", std::string(event), payload});
}

void FakePlatform::emit_to(std::string_view label, std::string_view event, const Json& payload) {
  std::lock_guard lock(mutex_);
  events_.push_back({std::string(label), std::string(event), payload});
}

void FakePlatform::post_to_main(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  jobs_ready_.notify_all();
}

bool FakePlatform::on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

void FakePlatform::add_asset_scope(const std::filesystem::path& dir) {
  std::lock_guard lock(mutex_);
  scopes_.push_back(dir);
}

void FakePlatform::request_exit(int code) {
  std::lock_guard lock(mutex_);
  exit_code_ = code;
}

void FakePlatform::pump_until(const std::function<bool()>& done) {
  while (!done()) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      jobs_ready_.wait(lock, [this] { return !jobs_.empty(); });
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

void FakePlatform::pump() {
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard lock(mutex_);
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

std::vector<RecordedEvent> FakePlatform::take_events() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

std::vector<std::filesystem::path> FakePlatform::asset_scopes() const {
  std::lock_guard lock(mutex_);
  return scopes_;
}

std::optional<int> FakePlatform::exit_code() const {
  std::lock_guard lock(mutex_);
  return exit_code_;
}

}  // namespace vq::platform
