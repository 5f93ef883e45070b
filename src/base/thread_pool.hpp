#pragma once
// Worker threads taking jobs from one queue. The program keeps two: the worker
// pool for async command bodies and the blocking pool for long file, network
// and database jobs. A job may wait a long time (a dialog, a download), so a
// job that finds no idle thread gets a new one, up to a cap: one slow call
// never holds up the others.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/result.hpp"

namespace vq {

class ThreadPool {
 public:
  // `threads` start at once; more are added under load, up to `max_threads`.
  explicit ThreadPool(unsigned threads, unsigned max_threads = 0);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  void post(std::function<void()> job);

  // Runs `fn` on the pool and waits for it. A job that throws becomes an
  // error "{failure_head}: {what}" (for example "附件线程失败: ..."), or the
  // bare message when the head is empty.
  template <class T, class F>
  Result<T> run_and_wait(F fn, std::string_view failure_head) {
    auto task = std::make_shared<std::packaged_task<Result<T>()>>(std::move(fn));
    auto future = task->get_future();
    post([task] { (*task)(); });
    try {
      return future.get();
    } catch (const std::exception& e) {
      return err(failure_head.empty() ? std::string(e.what()) : std::string(failure_head) + ": " + e.what());
    }
  }

 private:
  void work();
  std::mutex mutex_;
  unsigned max_threads_;
  size_t busy_ = 0;  // threads running a job
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

}  // namespace vq
