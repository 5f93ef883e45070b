#pragma once
// A value behind its own mutex: the only way to reach it is with the lock held.
#include <mutex>
#include <utility>

namespace vq {

template <class T>
class Locked {
 public:
  Locked() = default;
  explicit Locked(T value) : value_(std::move(value)) {}

  template <class F>
  decltype(auto) with(F&& fn) {
    std::lock_guard lock(mutex_);
    return fn(value_);
  }
  T get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace vq
