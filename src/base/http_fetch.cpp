/*
 * Fetches one web address by running a separate helper program and reading its result from a pipe.
 * http_get finds the helper, starts it with the request as arguments, collects its standard output
 * until end of file or a deadline, reaps the child and decodes the answer. Failures on this side
 * of the pipe come back as Request failures in the result. The helper override and its grace share
 * one mutex, while the private port is an atomic read once per fetch.
 */
#include "base/http_fetch.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "base/ascii_text.hpp"
#include "base/fetch_wire.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "base/running_program.hpp"
#include "base/text_trim.hpp"

extern char** environ;

namespace vq {
namespace {

// Beyond the body: the error text, the content type and the final address.
constexpr std::size_t kAnswerOverhead = 1 << 20;

std::atomic<std::uint16_t> g_private_port{0};

std::mutex g_helper_mutex;
std::filesystem::path g_helper_override;
// The helper's own timeout covers the request; the grace covers its start
// and its answer as well, so a helper that hangs cannot hold a worker for ever.
std::chrono::milliseconds g_helper_grace = kFetchHelperGrace;

HttpGetResult request_failed(std::string error) {
  HttpGetResult result;
  result.failure = HttpGetResult::Failure::Request;
  result.error = std::move(error);
  return result;
}

// An override is returned without checking that it exists, so a wrong path shows up only when
// http_get starts it. Otherwise the first regular file wins, the one beside the program before the
// libexec one.
Result<std::filesystem::path> find_fetch_helper() {
  {
    std::lock_guard lock(g_helper_mutex);
    if (!g_helper_override.empty()) return g_helper_override;
  }
  auto program = running_program();
  if (!program) return program.take_error();
  const std::filesystem::path beside = program->parent_path();
  const std::filesystem::path places[] = {beside / kFetchHelperName, beside / "../libexec/velquist" / kFetchHelperName};
  std::error_code ec;
  for (const auto& place : places)
    if (std::filesystem::is_regular_file(place, ec)) return place.lexically_normal();
  return err(fmt::format("the fetch helper is in neither {} nor {}", places[0].string(),
                         places[1].lexically_normal().string()));
}

// Reads fd to its end; what went wrong when it could not.
std::optional<std::string> read_answer(int fd, std::chrono::steady_clock::time_point deadline, std::size_t cap,
                                       std::string& out) {
  char buffer[64 * 1024];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The cast drops fractions, so less than a millisecond left counts as expired. Leaving here
    // also keeps poll from getting a negative timeout, which would wait without limit.
    if (left.count() <= 0) return "the fetch helper gave no answer in time";
    pollfd p{fd, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return "the fetch helper gave no answer in time";
    // A failed poll is folded into -1 so that its errno takes the same retry and error path as a
    // failed read.
    ssize_t n = ready < 0 ? -1 : ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fmt::format("cannot read the fetch helper's answer: {}", os_error_text(errno));
    // End of file arrives only when every write end is closed, which is why http_get closes its
    // own before reading.
    if (n == 0) return std::nullopt;
    // Checked before appending, so out never grows past cap.
    if (out.size() + static_cast<std::size_t>(n) > cap) return "the fetch helper's answer is longer than asked for";
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

void set_fetch_helper(const std::filesystem::path& helper, std::chrono::milliseconds grace) {
  std::lock_guard lock(g_helper_mutex);
  g_helper_override = helper;
  g_helper_grace = grace;
}

void set_private_fetch_port(std::uint16_t port) { g_private_port.store(port); }
std::uint16_t private_fetch_port() { return g_private_port.load(); }

HttpGetResult http_get(std::string_view url, std::size_t max_body, std::chrono::milliseconds timeout) {
  auto helper = find_fetch_helper();
  if (!helper) {
    log_line(helper.error());  // an incomplete installation: no fetch can work
    return request_failed(helper.error());
  }
  FetchRequest request{std::string(trim_view(url)), max_body, timeout, g_private_port.load()};
  std::vector<std::string> args = fetch_request_args(request);
  // Must come before argv is built: argv points into these strings, and a later change to args
  // could leave the pointers dangling.
  args.insert(args.begin(), helper->string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipe_fds[2];
  // Close-on-exec keeps both ends out of programs started meanwhile by other threads; a stray
  // write end there would hold back end of file. The dup2 copy on standard output does not inherit
  // the flag.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return request_failed(os_error_text(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  // Nothing else of the program's (its database, sockets) reaches the helper.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t child = 0;
  int rc = ::posix_spawn(&child, helper->c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  // posix_spawn returns its error number instead of setting errno, and on failure there is no
  // child to wait for.
  if (rc != 0) {
    ::close(pipe_fds[0]);
    return request_failed(fmt::format("cannot start the fetch helper: {}", os_error_text(rc)));
  }

  std::string answer;
  std::chrono::milliseconds grace;
  {
    std::lock_guard lock(g_helper_mutex);
    grace = g_helper_grace;
  }
  // With the defaults this allows 8000 + 10000 ms, 18 seconds from here.
  auto deadline = std::chrono::steady_clock::now() + timeout + grace;
  // Saturates instead of wrapping: a max_body of 1000 gives 1049576, one near SIZE_MAX gives
  // SIZE_MAX.
  std::size_t cap = max_body > SIZE_MAX - kAnswerOverhead ? SIZE_MAX : max_body + kAnswerOverhead;
  auto broken = read_answer(pipe_fds[0], deadline, cap, answer);
  ::close(pipe_fds[0]);
  // A helper whose answer was given up may still be running, and the waitpid below would block on
  // it. Reaping follows in either case, so no zombie stays.
  if (broken) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (broken) return request_failed(std::move(*broken));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return request_failed("the fetch helper failed");
  auto result = decode_fetch_result(answer);
  if (!result) return request_failed("the fetch helper's answer was unreadable");
  return std::move(*result);
}

bool is_http_url(std::string_view text) {
  auto url = trim_view(text);
  if (url.size() < 8 || url.size() > 2048) return false;
  if (!starts_with_ascii_ci(url, "http://") && !starts_with_ascii_ci(url, "https://")) return false;
  for (size_t i = 0; i < url.size();) {
    auto c = static_cast<unsigned char>(url[i]);
    // Character length from the lead byte: 0xC3 gives 2, 0xE3 gives 3. Whole characters are needed
    // so that trim_view below can recognise multi-byte white space; substr clamps a sequence cut
    // off at the end.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    if (c < 0x20 || c == 0x7F) return false;
    // C1 controls U+0080..U+009F.
    if (c == 0xC2 && i + 1 < url.size() && static_cast<unsigned char>(url[i + 1]) <= 0x9F) return false;
    if (trim_view(url.substr(i, len)).empty()) return false;
    i += len;
  }
  return true;
}

}  // namespace vq
