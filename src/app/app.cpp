#include "app/app.hpp"

#include "app/commands.hpp"

namespace vq {
namespace {
// Each waiting dialog or download holds a thread; this many is far beyond use.
constexpr unsigned kMaxPoolThreads = 64;
}  // namespace

App::App(platform::Platform& platform, std::filesystem::path default_data_dir)
    : platform_(platform),
      data_dir_(std::move(default_data_dir)),
      workers_(std::make_unique<ThreadPool>(4, kMaxPoolThreads)),
      blocking_(std::make_unique<ThreadPool>(8, kMaxPoolThreads)) {
  register_all_commands(commands_);
}

// Pools stop (joining their threads) before the state they may touch goes away.
App::~App() {
  workers_.reset();
  blocking_.reset();
}

}  // namespace vq
