#pragma once
// The program's own threads (the ticker, the start-up snapshot, the start's
// sweep of the archives' temporary files). They run until their work ends or
// for the life of the program; when the application is torn down (tests,
// shutdown) they are told to stop and are joined before the state they use
// goes away.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vq {

class StopSignal {
 public:
  // Sleeps for `duration`; false when a stop was asked for (at once or while
  // sleeping).
  bool sleep_for(std::chrono::milliseconds duration) const {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, duration, [&] { return stopping_; });
  }
  bool stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
  }
  void request() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    stopped_.notify_all();
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable stopped_;
  bool stopping_ = false;
};

class BackgroundThreads {
 public:
  BackgroundThreads() = default;
  ~BackgroundThreads() { stop_and_join(); }
  BackgroundThreads(const BackgroundThreads&) = delete;
  BackgroundThreads& operator=(const BackgroundThreads&) = delete;

  void spawn(std::function<void(const StopSignal&)> body) {
    std::lock_guard lock(mutex_);
    threads_.emplace_back([this, body = std::move(body)] { body(stop_); });
  }

  void stop_and_join() {
    stop_.request();
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      threads.swap(threads_);
    }
    for (auto& t : threads)
      if (t.joinable()) t.join();
  }

 private:
  StopSignal stop_;
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

}  // namespace vq
