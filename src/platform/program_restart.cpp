/*
 * Hands over from one process to its successor through an environment variable holding the old
 * process id. spawn_successor passes on this process's arguments and environment with that
 * variable added; wait_for_predecessor, in the new process, reads and removes it, then polls until
 * the old process is gone or 30 seconds have passed.
 */
#include "platform/program_restart.hpp"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/files.hpp"
#include "base/running_program.hpp"

extern char** environ;

namespace vq::platform {
namespace {

constexpr const char* kPredecessorVar = "VELQUIST_RESTART_AFTER";
constexpr auto kPredecessorPatience = std::chrono::seconds(30);

Result<std::vector<std::string>> own_arguments() {
  auto text = read_file("/proc/self/cmdline");
  if (!text) return text.take_error();
  std::vector<std::string> args;
  std::string_view rest = text.value();
  while (!rest.empty()) {
    // Arguments are separated by NUL bytes, and an empty one between two others is kept as an
    // empty string.
    size_t end = rest.find('\0');
    args.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (args.empty()) return err("no arguments");
  return args;
}

}  // namespace

Status spawn_successor() {
  auto exe = running_program();
  if (!exe) return exe.take_error();
  auto args = own_arguments();
  if (!args) return args.take_error();

  std::vector<std::string> env_text;
  // An inherited copy is left out, so getenv in the successor can only find the id added below.
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with(std::string(kPredecessorVar) + "=")) env_text.emplace_back(*e);
  env_text.push_back(std::string(kPredecessorVar) + "=" + std::to_string(::getpid()));

  std::vector<char*> argv, envp;
  // These pointers lead into args and env_text, which must stay unchanged until posix_spawn
  // returns.
  for (auto& a : args.value()) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  int rc = ::posix_spawn(&child, exe->c_str(), nullptr, nullptr, argv.data(), envp.data());
  if (rc != 0) return err(os_error_text(rc));
  return {};
}

void wait_for_predecessor() {
  const char* text = std::getenv(kPredecessorVar);
  if (!text) return;
  pid_t pid = static_cast<pid_t>(std::atol(text));
  ::unsetenv(kPredecessorVar);
  // Zero is also what atol gives for text without a number, and kill takes zero and negative
  // values as process groups.
  if (pid <= 1) return;
  auto until = std::chrono::steady_clock::now() + kPredecessorPatience;
  while (std::chrono::steady_clock::now() < until) {
    // Signal 0 sends nothing and only tests existence; an error other than ESRCH counts as still
    // running.
    if (::kill(pid, 0) != 0 && errno == ESRCH) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace vq::platform
