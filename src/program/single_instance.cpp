#include "program/single_instance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "base/files.hpp"
#include "base/log.hpp"

namespace vq {
namespace {

constexpr size_t kMaxMessage = 4 << 20;
constexpr char kAck = 'k';

std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

bool fits_socket_path(const std::filesystem::path& p) { return p.native().size() < sizeof(sockaddr_un{}.sun_path); }

sockaddr_un socket_address(const std::filesystem::path& p) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, p.c_str(), p.native().size() + 1);
  return addr;
}

// Only a process of our own user may talk to us, and we only to one of ours.
bool peer_is_us(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

void set_timeout(int fd, std::chrono::milliseconds t) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(t.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((t.count() % 1000) * 1000);
  (void)::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  (void)::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

Result<std::string> read_to_end(int fd) {
  std::string out;
  char buf[8192];
  for (;;) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return err(os_error_text(errno));
    if (n == 0) return out;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > kMaxMessage) return err("hand-over message too long");
  }
}

int unix_socket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// Sends `mine` to the instance behind `socket`, retrying while it is still
// starting to listen.
Status hand_over(const std::filesystem::path& socket, const HandOver& mine, std::chrono::milliseconds patience) {
  auto deadline = std::chrono::steady_clock::now() + patience;
  std::string last_error = "no answer";
  while (std::chrono::steady_clock::now() < deadline) {
    int fd = unix_socket();
    if (fd < 0) return err(os_error_text(errno));
    sockaddr_un addr = socket_address(socket);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      last_error = os_error_text(errno);
      ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    if (!peer_is_us(fd)) {
      ::close(fd);
      return err("the instance socket belongs to another user");
    }
    set_timeout(fd, patience);
    bool sent = write_all(fd, encode_handover(mine)) && ::shutdown(fd, SHUT_WR) == 0;
    char ack = 0;
    ssize_t n = sent ? ::recv(fd, &ack, 1, 0) : -1;
    ::close(fd);
    if (n == 1 && ack == kAck) return {};
    return err("the running instance did not take the arguments");
  }
  return err(fmt::format("the running instance cannot be reached: {}", last_error));
}

}  // namespace

InstancePaths instance_paths(const std::filesystem::path& default_data_dir) {
  std::error_code ec;
  auto key_dir = std::filesystem::weakly_canonical(default_data_dir, ec);
  if (ec) key_dir = default_data_dir;
  std::string name = fmt::format("velquist-{:016x}.sock", fnv1a(key_dir.native()));

  InstancePaths paths;
  paths.lock_file = default_data_dir / "instance.lock";
  std::filesystem::path runtime;
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r == '/' && std::filesystem::is_directory(r, ec))
    runtime = r;
  paths.socket = runtime.empty() ? default_data_dir / name : runtime / name;
  if (!fits_socket_path(paths.socket))
    paths.socket = std::filesystem::temp_directory_path(ec) / fmt::format("velquist-{}-{}", ::getuid(), name);
  return paths;
}

Result<std::unique_ptr<InstanceGuard>> claim_instance(const InstancePaths& paths, const HandOver& mine,
                                                      std::chrono::milliseconds patience) {
  std::error_code ec;
  std::filesystem::create_directories(paths.lock_file.parent_path(), ec);
  int lock_fd = ::open(paths.lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd < 0) return err(fmt::format("{}: {}", path_text(paths.lock_file), os_error_text(errno)));
  if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    ::close(lock_fd);
    if (e != EWOULDBLOCK) return err(fmt::format("{}: {}", path_text(paths.lock_file), os_error_text(e)));
    if (auto s = hand_over(paths.socket, mine, patience); !s) return s.take_error();
    return std::unique_ptr<InstanceGuard>();
  }

  // We hold the lock, so any socket file left there is a crashed instance's.
  if (!fits_socket_path(paths.socket)) {
    ::close(lock_fd);
    return err(fmt::format("socket path too long: {}", path_text(paths.socket)));
  }
  ::unlink(paths.socket.c_str());
  int listen_fd = unix_socket();
  sockaddr_un addr = socket_address(paths.socket);
  mode_t old_mask = ::umask(0077);
  bool bound = listen_fd >= 0 && ::bind(listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
               ::listen(listen_fd, 16) == 0;
  int e = errno;
  ::umask(old_mask);
  if (!bound) {
    if (listen_fd >= 0) ::close(listen_fd);
    ::close(lock_fd);
    return err(fmt::format("{}: {}", path_text(paths.socket), os_error_text(e)));
  }
  return std::unique_ptr<InstanceGuard>(new InstanceGuard(lock_fd, listen_fd, paths.socket));
}

InstanceGuard::InstanceGuard(int lock_fd, int listen_fd, std::filesystem::path socket)
    : lock_fd_(lock_fd), listen_fd_(listen_fd), socket_(std::move(socket)) {}

InstanceGuard::~InstanceGuard() {
  stop();
  ::close(lock_fd_);
}

void InstanceGuard::listen(OnHandOver on_hand_over) {
  if (thread_.joinable() || listen_fd_ < 0) return;
  on_hand_over_ = std::move(on_hand_over);
  thread_ = std::thread([this] { serve(); });
}

void InstanceGuard::stop() {
  if (listen_fd_ < 0) return;
  stopping_ = true;
  ::shutdown(listen_fd_, SHUT_RDWR);  // wakes accept()
  if (thread_.joinable()) thread_.join();
  ::close(listen_fd_);
  listen_fd_ = -1;
  ::unlink(socket_.c_str());
}

void InstanceGuard::serve() {
  while (!stopping_) {
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (!stopping_) log_line(fmt::format("[single-instance] accept failed: {}", os_error_text(errno)));
      return;
    }
    if (!peer_is_us(fd)) {
      log_line("[single-instance] refused a hand-over from another user");
      ::close(fd);
      continue;
    }
    set_timeout(fd, std::chrono::seconds(5));
    auto bytes = read_to_end(fd);
    auto handover = bytes ? decode_handover(bytes.value()) : Result<HandOver>(bytes.take_error());
    if (!handover) {
      log_line(fmt::format("[single-instance] bad hand-over: {}", handover.error()));
      ::close(fd);
      continue;
    }
    (void)write_all(fd, std::string_view(&kAck, 1));
    ::close(fd);
    if (on_hand_over_) on_hand_over_(std::move(handover).value());
  }
}

}  // namespace vq
