#pragma once
// One running instance per data folder, with or without a session bus: the
// first launch holds an advisory lock on a file in the default data folder
// and listens on a Unix socket; a later launch finds the lock taken, hands
// its working directory and arguments over the socket and ends.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "base/result.hpp"
#include "program/instance_handover.hpp"

namespace vq {

struct InstancePaths {
  std::filesystem::path lock_file;
  // Empty: the running instance makes a private folder (mkdtemp, 0700) in the
  // temp folder for it and records its path in the lock file; a later launch
  // hands over there only when that folder is ours with mode 0700.
  std::filesystem::path socket;
};

// The lock beside the data; the socket in $XDG_RUNTIME_DIR when there is one
// (else the data folder), named after the folder so that two data homes never
// meet; empty when neither place leaves room for a socket path.
InstancePaths instance_paths(const std::filesystem::path& default_data_dir);

class InstanceGuard {
 public:
  using OnHandOver = std::function<void(HandOver)>;

  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // Starts answering later launches; `on_hand_over` runs on the listener thread.
  void listen(OnHandOver on_hand_over);
  // Stops listening and removes the socket; the lock stays until destruction.
  void stop();

 private:
  friend Result<std::unique_ptr<InstanceGuard>> claim_instance(const InstancePaths&, const HandOver&,
                                                               std::chrono::milliseconds);
  InstanceGuard(int lock_fd, int listen_fd, std::filesystem::path socket);
  void serve();

  int lock_fd_;
  int listen_fd_;
  int wake_read_ = -1;  // a byte on this pipe ends serve()
  int wake_write_ = -1;
  std::filesystem::path socket_;
  std::filesystem::path private_folder_;  // removed with the socket
  OnHandOver on_hand_over_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
};

// This process becomes the running instance (a guard is returned), or it hands
// `mine` to the running one (null is returned), or neither worked (an error).
// `patience` bounds the wait for the running instance to answer.
Result<std::unique_ptr<InstanceGuard>> claim_instance(const InstancePaths& paths, const HandOver& mine,
                                                      std::chrono::milliseconds patience);

}  // namespace vq
