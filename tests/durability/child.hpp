#pragma once
// The program's command layer in a child process (velquist-invoke reading
// JSON lines), fed one call at a time, killed with SIGKILL when told.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace durability {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// Standard base64, for the attachment commands' bytes.
std::string base64(const std::string& in);

class Child {
 public:
  // Starts `program` with HOME and XDG_DATA_HOME under `home`; a file dialog
  // answers `dialog` when one is given. `name` names its standard error file
  // beside `home`, for two at once; a `one_call` runs as the program's
  // arguments (one call, then it ends) instead of calls on its input.
  Child(const std::filesystem::path& program, const std::filesystem::path& home,
        const std::filesystem::path& dialog = {}, const std::string& name = "child", const std::string& one_call = "");
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Sends one call and waits for its reply until `deadline`. None when the
  // deadline came first (the call is then in flight) or the child is gone.
  std::optional<Json> call(const std::string& cmd, const Json& args, Clock::time_point deadline);
  // Waits on for the reply of the call in flight (or of the one call).
  std::optional<Json> reply(Clock::time_point deadline);
  // SIGKILL, then reaps the child.
  void kill();
  // What the child wrote to standard error (start-up failures).
  std::string stderr_text() const;

 private:
  std::optional<std::string> read_line(Clock::time_point deadline);
  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  std::filesystem::path stderr_file_;
  std::string buffer_;
};

}  // namespace durability
