/*
 * Keeps one running instance per data folder with an flock on a lock file, and carries a later
 * launch's arguments to that instance over a Unix socket. instance_paths derives both paths, and
 * claim_instance either takes the lock and binds the socket or sends its arguments to the lock's
 * holder. The resulting guard accepts messages on its own thread from listen() until stop(), and
 * holds the lock until it is destroyed. When no usual folder gives a short enough socket path, the
 * lock file's content tells later launches where the socket is.
 */
#include "program/single_instance.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "base/files.hpp"
#include "base/log.hpp"

namespace vq {
namespace {

// 4,194,304 bytes; a message of exactly this size still passes.
constexpr size_t kMaxMessage = 4 << 20;
// Sent once a message has been decoded, before its callback runs: it means taken, not acted on.
constexpr char kAck = 'k';
// A real launch writes its message at once; the sender waits 5 s in all.
constexpr auto kClientPatience = std::chrono::seconds(2);
constexpr std::size_t kMaxClients = 16;

// Names the socket, so separate processes must get the same value for the same folder: changing
// either constant would make launches of two builds look for different sockets. The unsigned char
// keeps bytes from 0x80 up from being sign-extended.
std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Strictly less, to leave room for the closing null: with Linux's 108-byte sun_path, 107 bytes fit
// and 108 do not. An empty path passes too, so callers test for that separately.
bool fits_socket_path(const std::filesystem::path& p) { return p.native().size() < sizeof(sockaddr_un{}.sun_path); }

// The path must have passed fits_socket_path, since the copy has no bound of its own; the extra
// byte is the null.
sockaddr_un socket_address(const std::filesystem::path& p) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, p.c_str(), p.native().size() + 1);
  return addr;
}

Status check_private_folder(const std::filesystem::path& folder) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link to a proper folder is refused as well.
  if (::lstat(folder.c_str(), &st) != 0) return err(fmt::format("{}: {}", path_text(folder), os_error_text(errno)));
  // The mask keeps the setuid, setgid and sticky bits in the comparison: 02700 is refused, not
  // just 0755.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 07777) != 0700)
    return err(fmt::format("the instance socket folder {} is not ours alone (owner {}, mode {:o}); refused",
                           path_text(folder), st.st_uid, st.st_mode & 07777));
  return {};
}

// Only a process of our own user may talk to us, and we only to one of ours.
bool peer_is_us(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

void set_timeout(int fd, std::chrono::milliseconds t) {
  // 2500 ms becomes 2 s and 500000 µs. A zero time would mean waiting without limit.
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(t.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((t.count() % 1000) * 1000);
  (void)::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  (void)::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a vanished reader into an error return instead of a SIGPIPE that would
    // end the process. A send may take only part of the bytes; the rest goes in the next round.
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

int unix_socket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// Where a running instance's socket is when it lives in a private folder of
// its own: the path it recorded in the lock file (nothing yet while it starts).
// The folder must be ours alone, else nothing is handed over.
Result<std::filesystem::path> recorded_socket(int lock_fd) {
  char buf[4096];
  ssize_t n = ::pread(lock_fd, buf, sizeof buf, 0);
  // An empty path tells hand_over to ask again later; an error makes it give up at once.
  if (n <= 0) return std::filesystem::path();
  std::filesystem::path socket(std::string(buf, static_cast<size_t>(n)));
  if (!socket.is_absolute() || !fits_socket_path(socket)) return std::filesystem::path();
  // Not there (yet): a record half written or left by an earlier instance.
  struct stat st {};
  // Only a missing folder counts as "not yet"; other failures reach check_private_folder, which
  // reports them.
  if (::lstat(socket.parent_path().c_str(), &st) != 0 && errno == ENOENT) return std::filesystem::path();
  VQ_TRY(check_private_folder(socket.parent_path()));
  return socket;
}

// Sends `mine` to the instance behind the socket (`where` says which, asked
// again on each try), retrying while it is still starting to listen.
Status hand_over(const std::function<Result<std::filesystem::path>()>& where, const HandOver& mine,
                 std::chrono::milliseconds patience) {
  // Bounds the retries only; a try that has connected gets socket timeouts of the same length.
  auto deadline = std::chrono::steady_clock::now() + patience;
  std::string last_error = "no answer";
  while (std::chrono::steady_clock::now() < deadline) {
    auto socket = where();
    if (!socket) return socket.take_error();
    if (socket->empty()) {
      last_error = "no socket recorded yet";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    int fd = unix_socket();
    if (fd < 0) return err(os_error_text(errno));
    sockaddr_un addr = socket_address(socket.value());
    // Fails while the lock's holder has not bound its socket yet, so it is worth another try.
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
    // Closing the sending side marks the end of the message: the listener decodes only when its
    // read returns 0, and would otherwise drop this client at its deadline.
    bool sent = write_all(fd, encode_handover(mine)) && ::shutdown(fd, SHUT_WR) == 0;
    char ack = 0;
    ssize_t n = sent ? ::recv(fd, &ack, 1, 0) : -1;
    ::close(fd);
    if (n == 1 && ack == kAck) return {};
    // No retry once connected: the message may have arrived without its answer, and a second one
    // could deliver the same arguments twice.
    return err("the running instance did not take the arguments");
  }
  return err(fmt::format("the running instance cannot be reached: {}", last_error));
}

// A fresh folder of our own in the temp folder (mode 0700), for the socket
// when neither the runtime folder nor the data folder can hold it: a fixed
// name there could be taken first by another user.
Result<std::filesystem::path> make_private_folder() {
  std::error_code ec;
  auto base = std::filesystem::temp_directory_path(ec);
  if (ec) return err(os_error_text(ec));
  std::string name = (base / fmt::format("velquist-{}-XXXXXX", ::getuid())).native();
  // mkdtemp writes the chosen name over the X's in the string itself.
  if (!::mkdtemp(name.data())) return err(fmt::format("{}: {}", name, os_error_text(errno)));
  std::filesystem::path folder(name);
  VQ_TRY(check_private_folder(folder));
  return folder;
}

}  // namespace

InstancePaths instance_paths(const std::filesystem::path& default_data_dir) {
  std::error_code ec;
  // Reaching the folder through a symbolic link must give the same socket name; the weak form also
  // works before the folder exists.
  auto key_dir = std::filesystem::weakly_canonical(default_data_dir, ec);
  if (ec) key_dir = default_data_dir;
  // The name is 30 bytes long whatever the folder, so a runtime folder of up to 76 bytes fits: 76
  // + 1 + 30 = 107.
  std::string name = fmt::format("velquist-{:016x}.sock", fnv1a(key_dir.native()));

  InstancePaths paths;
  paths.lock_file = default_data_dir / "instance.lock";
  std::filesystem::path runtime;
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r == '/' && std::filesystem::is_directory(r, ec))
    runtime = r;
  paths.socket = runtime.empty() ? default_data_dir / name : runtime / name;
  // An empty socket path makes the first instance create a private folder, and later ones read the
  // lock file.
  if (!fits_socket_path(paths.socket)) paths.socket.clear();
  return paths;
}

// Three outcomes: a guard when this process is the instance, a null pointer when the arguments
// were handed over and the caller should end, or an error.
Result<std::unique_ptr<InstanceGuard>> claim_instance(const InstancePaths& paths, const HandOver& mine,
                                                      std::chrono::milliseconds patience) {
  std::error_code ec;
  std::filesystem::create_directories(paths.lock_file.parent_path(), ec);
  // Opened without O_TRUNC, since the file may hold the running instance's socket path. O_CLOEXEC
  // matters for the lock too: a program started from here would inherit the descriptor and keep
  // the lock after this process ends.
  int lock_fd = ::open(paths.lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd < 0) return err(fmt::format("{}: {}", path_text(paths.lock_file), os_error_text(errno)));
  // The kernel drops this lock when its holder dies, so a lock file left by a crash does not block
  // the next start.
  if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    if (e != EWOULDBLOCK) {
      ::close(lock_fd);
      return err(fmt::format("{}: {}", path_text(paths.lock_file), os_error_text(e)));
    }
    auto where = [&]() -> Result<std::filesystem::path> {
      if (!paths.socket.empty()) return paths.socket;
      return recorded_socket(lock_fd);
    };
    Status s = hand_over(where, mine, patience);
    ::close(lock_fd);
    if (!s) return s.take_error();
    return std::unique_ptr<InstanceGuard>();
  }

  std::filesystem::path socket = paths.socket;
  std::filesystem::path private_folder;
  if (socket.empty()) {
    auto made = make_private_folder();
    socket = made ? made.value() / "instance.sock" : std::filesystem::path();
    // Emptied before writing: a 35-byte path over an old 40-byte one would keep 5 stale bytes at
    // its end.
    if (!made || !fits_socket_path(socket) || ::ftruncate(lock_fd, 0) != 0 ||
        ::pwrite(lock_fd, socket.c_str(), socket.native().size(), 0) != static_cast<ssize_t>(socket.native().size())) {
      std::string why = made ? fmt::format("{}: {}", path_text(socket), os_error_text(errno)) : made.error();
      if (made) ::rmdir(made.value().c_str());
      ::close(lock_fd);
      return err(fmt::format("no private folder for the instance socket: {}", why));
    }
    private_folder = made.value();
  }
  // We hold the lock, so any socket file left there is a crashed instance's.
  if (!fits_socket_path(socket)) {
    ::close(lock_fd);
    return err(fmt::format("socket path too long: {}", path_text(socket)));
  }
  ::unlink(socket.c_str());
  int listen_fd = unix_socket();
  sockaddr_un addr = socket_address(socket);
  // bind creates the socket file under the umask, so group and others get no access from the
  // start. The umask belongs to the whole process and is put back right after.
  mode_t old_mask = ::umask(0077);
  bool bound = listen_fd >= 0 && ::bind(listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
               ::listen(listen_fd, 16) == 0;
  // Saved before the clean-up calls, which may change errno.
  int e = errno;
  ::umask(old_mask);
  if (!bound) {
    if (listen_fd >= 0) ::close(listen_fd);
    ::close(lock_fd);
    if (!private_folder.empty()) ::rmdir(private_folder.c_str());
    return err(fmt::format("{}: {}", path_text(socket), os_error_text(e)));
  }
  // From here the guard owns both descriptors. The kernel already queues connections, though
  // nobody answers them until listen().
  auto guard = std::unique_ptr<InstanceGuard>(new InstanceGuard(lock_fd, listen_fd, socket));
  guard->private_folder_ = std::move(private_folder);
  return guard;
}

InstanceGuard::InstanceGuard(int lock_fd, int listen_fd, std::filesystem::path socket)
    : lock_fd_(lock_fd), listen_fd_(listen_fd), socket_(std::move(socket)) {
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC) == 0) {
    wake_read_ = wake[0];
    wake_write_ = wake[1];
  }
}

// stop() comes first because the listener thread polls the wake pipe. The lock goes last: were it
// free before the socket file is removed, a new instance could bind there and lose its file to our
// unlink.
InstanceGuard::~InstanceGuard() {
  stop();
  if (wake_read_ >= 0) ::close(wake_read_);
  if (wake_write_ >= 0) ::close(wake_write_);
  ::close(lock_fd_);
}

void InstanceGuard::listen(OnHandOver on_hand_over) {
  // A second call, or one after stop(), does nothing.
  if (thread_.joinable() || listen_fd_ < 0 || wake_read_ < 0) return;
  // Set before the thread starts, which reads it without a lock. The callback runs on that thread,
  // not on the caller's.
  on_hand_over_ = std::move(on_hand_over);
  thread_ = std::thread([this] { serve(); });
}

void InstanceGuard::stop() {
  // Makes a repeated stop harmless, as when the destructor follows an explicit call.
  if (listen_fd_ < 0) return;
  // Set before the wake-up byte, so the woken loop sees it. The callback must not call stop(),
  // which would join its own thread.
  stopping_ = true;
  (void)!::write(wake_write_, "x", 1);  // wakes the listener's poll
  if (thread_.joinable()) thread_.join();
  ::close(listen_fd_);
  listen_fd_ = -1;
  ::unlink(socket_.c_str());
  if (!private_folder_.empty()) ::rmdir(private_folder_.c_str());
}

void InstanceGuard::serve() {
  // Every client is read side by side, none for longer than kClientPatience:
  // local clients that connect and stay silent cannot keep a real launch
  // waiting past its own patience.
  struct Client {
    int fd;
    std::string bytes;
    std::chrono::steady_clock::time_point deadline;
  };
  std::vector<Client> clients;
  auto drop = [&clients](std::size_t i) {
    ::close(clients[i].fd);
    clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
  };
  while (!stopping_) {
    // Rebuilt each round: the listener is slot 0, the wake pipe slot 1, and client i slot i + 2.
    std::vector<pollfd> fds{{listen_fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    auto now = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> next;
    for (const auto& c : clients) {
      fds.push_back({c.fd, POLLIN, 0});
      next = next ? std::min(*next, c.deadline) : c.deadline;
    }
    // Without clients there is no deadline, and -1 waits until something happens.
    int wait_ms = -1;
    if (next)
      wait_ms = static_cast<int>(
          std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(*next - now).count()));
    if (::poll(fds.data(), fds.size(), wait_ms) < 0) {
      if (errno == EINTR) continue;
      log_line(fmt::format("[single-instance] poll failed: {}", os_error_text(errno)));
      break;
    }
    if (stopping_) break;

    now = std::chrono::steady_clock::now();
    // Backwards, because drop(i) shifts the later clients down: after dropping 1 of 0 to 3, old 2
    // and 3 no longer match their slots but are already done.
    for (std::size_t i = clients.size(); i-- > 0;) {
      short ready = fds[i + 2].revents;
      if (ready == 0) {
        if (now >= clients[i].deadline) drop(i);
        continue;
      }
      char buf[8192];
      ssize_t n = ::recv(clients[i].fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n > 0) {
        clients[i].bytes.append(buf, static_cast<size_t>(n));
        if (clients[i].bytes.size() > kMaxMessage) {
          log_line("[single-instance] bad hand-over: hand-over message too long");
          drop(i);
        }
        continue;
      }
      // A read of 0 is the sender's end of message; a negative one is a failed connection.
      auto handover = n == 0 ? decode_handover(clients[i].bytes) : Result<HandOver>(err(os_error_text(errno)));
      if (!handover) {
        log_line(fmt::format("[single-instance] bad hand-over: {}", handover.error()));
        drop(i);
        continue;
      }
      (void)write_all(clients[i].fd, std::string_view(&kAck, 1));
      // Answered and closed before the callback, so the sender does not wait for it.
      drop(i);
      if (on_hand_over_) on_hand_over_(std::move(handover).value());
    }

    // Accepting comes after the client loop: a client added earlier would have no slot in fds.
    if (fds[0].revents == 0) continue;
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) continue;
      if (!stopping_) log_line(fmt::format("[single-instance] accept failed: {}", os_error_text(errno)));
      break;
    }
    if (!peer_is_us(fd)) {
      log_line("[single-instance] refused a hand-over from another user");
      ::close(fd);
      continue;
    }
    if (clients.size() >= kMaxClients) drop(0);  // the oldest has waited longest
    clients.push_back({fd, {}, now + kClientPatience});
  }
  // Senders cut off here get no answer byte and report a failure.
  for (const auto& c : clients) ::close(c.fd);
}

}  // namespace vq
