/*
 * Starts a program with pipes on its standard input and output and trades JSON lines with it. A
 * call writes one request, then reply() takes lines from read_line() until one holds "ok"; bytes
 * past a newline stay in buffer_ for the next read. An answer that missed its deadline can still
 * arrive, so collect it with reply() before the next call, which would otherwise take it for its
 * own.
 */
#include "child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace durability {

Child::Child(const std::filesystem::path& program, const std::filesystem::path& home,
             const std::filesystem::path& dialog, const std::string& name, const std::string& one_call)
    : stderr_file_(home / (name + "-stderr.txt")) {
  int in[2], out[2];
  // Close-on-exec keeps these ends out of the programs run here, a second child included; the dup2
  // copies on 0 and 1 lack the flag and survive the exec.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    int err = ::open(stderr_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) ::dup2(err, 2);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "xdg").c_str(), 1);
    if (!dialog.empty()) ::setenv("VELQUIST_INVOKE_DIALOG", dialog.c_str(), 1);
    // exec returns only on failure, and _exit then leaves without flushing output buffers copied
    // from the parent.
    if (one_call.empty())
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    else
      ::execl(program.c_str(), program.c_str(), one_call.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  to_child_ = in[1];
  from_child_ = out[0];
}

Child::~Child() { kill(); }

void Child::kill() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    // Reaping means the process has ended before the caller looks at the disk; a signal only
    // restarts the wait.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // A second kill(), as from the destructor, then signals nothing.
    pid_ = -1;
  }
  if (to_child_ >= 0) ::close(to_child_);
  if (from_child_ >= 0) ::close(from_child_);
  to_child_ = from_child_ = -1;
}

std::optional<std::string> Child::read_line(Clock::time_point deadline) {
  for (;;) {
    // Lines already buffered are returned even after the deadline.
    if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    // Microseconds: a kill may be aimed inside one short write.
    pollfd p{from_child_, POLLIN, 0};
    timespec wait{static_cast<time_t>(left / 1000000), static_cast<long>(left % 1000000) * 1000};
    int ready = ::ppoll(&p, 1, &wait, nullptr);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char chunk[65536];
    ssize_t n = ::read(from_child_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;  // the child is gone
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

std::optional<Json> Child::call(const std::string& cmd, const Json& args, Clock::time_point deadline) {
  Json line = {{"cmd", cmd}, {"args", args}};
  std::string text = line.dump() + "\n";
  // A pipe may take only part of the text at a time. SIGPIPE must be ignored, as main does, or
  // writing to a dead child would end this process.
  for (size_t sent = 0; sent < text.size();) {
    ssize_t n = ::write(to_child_, text.data() + sent, text.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    sent += static_cast<size_t>(n);
  }
  return reply(deadline);
}

std::optional<Json> Child::reply(Clock::time_point deadline) {
  // Events print before the reply; the reply is the line with "ok".
  while (auto got = read_line(deadline)) {
    // With exceptions off, a broken line parses to a discarded value, which is no object and is
    // skipped.
    Json reply = Json::parse(*got, nullptr, false);
    if (reply.is_object() && reply.contains("ok")) return reply;
  }
  return std::nullopt;
}

std::string Child::stderr_text() const {
  std::ifstream in(stderr_file_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    // Three bytes make four 6-bit indexes; the casts stop bytes from 128 up sign-extending.
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
    out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
  }
  // One byte left: "M" (77) gives indexes 19 and 16, so "TQ==".
  if (i + 1 == in.size()) {
    unsigned v = (unsigned char)in[i] << 16;
    out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == in.size()) {
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
    out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
  }
  return out;
}

}  // namespace durability
