/*
 * Workers sleep on one condition variable and take jobs in posting order, running them outside the
 * lock. The queue, the busy count and the thread list change under the mutex, and post() compares
 * them to decide whether to add a thread.
 */
#include "base/thread_pool.hpp"

#include <algorithm>

#include "base/log.hpp"

namespace vq {

ThreadPool::ThreadPool(unsigned threads, unsigned max_threads) : max_threads_(std::max(threads, max_threads)) {
  std::lock_guard lock(mutex_);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& t : threads_) t.join();
}

void ThreadPool::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    // Queued before the count below: with two threads both busy, 1 + 2 > 2 starts a third if the
    // cap allows.
    jobs_.push_back(std::move(job));
    // Queued jobs beyond the free threads would wait for a busy one to finish.
    if (!stopping_ && jobs_.size() + busy_ > threads_.size() && threads_.size() < max_threads_)
      threads_.emplace_back([this] { work(); });
  }
  ready_.notify_one();
}

void ThreadPool::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // An empty queue here means stopping, so jobs already queued still run before the
      // destructor's join returns.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      ++busy_;
    }
    try {
      job();
    } catch (const std::exception& e) {
      log_line(std::string("[pool] job failed: ") + e.what());
    }
    std::lock_guard lock(mutex_);
    --busy_;
  }
}

}  // namespace vq
