#include "app/app.hpp"

#include <atomic>

namespace vq {
namespace {
// Each waiting dialog or download holds a thread; this many is far beyond use.
constexpr unsigned kMaxPoolThreads = 64;
}  // namespace

std::size_t detail::next_part_slot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

App::App(platform::Platform& platform, std::filesystem::path default_data_dir, CommandTable commands)
    : platform_(platform),
      data_dir_(std::move(default_data_dir)),
      commands_(std::move(commands)),
      workers_(std::make_unique<ThreadPool>(4, kMaxPoolThreads)),
      blocking_(std::make_unique<ThreadPool>(8, kMaxPoolThreads)) {}

// Pools stop (joining their threads) before the state they may touch goes
// away; then the state's threads, while `state()` still answers; the state;
// the parts last, newest first.
App::~App() {
  workers_.reset();
  blocking_.reset();
  if (state_) state_->background.stop_and_join();
  state_.reset();
  slots_.clear();
  while (!parts_.empty()) parts_.pop_back();
}

}  // namespace vq
