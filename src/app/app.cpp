#include "app/app.hpp"

#include "app/commands.hpp"

namespace vq {

App::App(platform::Platform& platform, std::filesystem::path default_data_dir)
    : platform_(platform),
      data_dir_(std::move(default_data_dir)),
      workers_(std::make_unique<ThreadPool>(4)),
      blocking_(std::make_unique<ThreadPool>(8)) {
  register_all_commands(commands_);
}

// Pools stop (joining their threads) before the state they may touch goes away.
App::~App() {
  workers_.reset();
  blocking_.reset();
}

}  // namespace vq
