#include "base/files.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "base/base_texts.hpp"

namespace vq {

std::string os_error_text(int errnum) { return fmt::format("{} (os error {})", std::strerror(errnum), errnum); }

std::string os_error_text(const std::error_code& ec) {
  if (ec.category() == std::system_category() || ec.category() == std::generic_category())
    return os_error_text(ec.value());
  return ec.message();
}

namespace {

// Closes on every path out; the first error wins.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // 0, or the errno of a failed close.
  int close() {
    int r = ::close(std::exchange(fd_, -1));
    return r == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Opens a regular file for reading, or -1 with `error` set. Non-blocking at
// the open: a FIFO put in a file's place must not hang it.
int open_regular_file(const fs::path& path, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = os_error_text(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    error = os_error_text(errno);
  else if (!S_ISREG(st.st_mode))
    error = "not a regular file";
  if (!error.empty()) {
    ::close(fd);
    return -1;
  }
  if (int flags = ::fcntl(fd, F_GETFL); flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

Status write_all(int fd, const char* p, size_t left) {
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return err(os_error_text(errno));
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return {};
}

Result<CopyEnd> copy_open_file(int in, int out, std::uintmax_t max_bytes) {
  std::vector<char> buf(1 << 16);
  std::uintmax_t total = 0;
  for (;;) {
    ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return err(os_error_text(errno));
    }
    if (n == 0) break;
    total += static_cast<std::uintmax_t>(n);
    if (total > max_bytes) return CopyEnd::TooLarge;
    VQ_TRY(write_all(out, buf.data(), static_cast<size_t>(n)));
  }
  if (::fsync(out) != 0) return err(os_error_text(errno));
  return CopyEnd::Copied;
}

std::function<void(const fs::path&)>& sync_observer() {
  static std::function<void(const fs::path&)> observer;
  return observer;
}

void synced(const fs::path& path) {
  if (sync_observer()) sync_observer()(path);
}

}  // namespace

void set_file_sync_observer(std::function<void(const fs::path&)> observer) { sync_observer() = std::move(observer); }

Result<std::string> read_file(const fs::path& path) {
  std::string error;
  Fd fd(open_regular_file(path, error));
  if (!fd.ok()) return err(error);
  std::string out;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) return out;
    if (n < 0) {
      if (errno == EINTR) continue;
      return err(os_error_text(errno));
    }
    out.append(buffer, static_cast<size_t>(n));
  }
}

Status check_regular_file_readable(const fs::path& path) {
  std::string error;
  Fd fd(open_regular_file(path, error));
  if (!fd.ok()) return err(error);
  return {};
}

namespace {

// The writer's process number when `name` has the form
// "<name>.<digits>-<digits>.tmp"; 0 when the number is past any process's.
std::optional<pid_t> temporary_writer(std::string_view name) {
  constexpr std::string_view kEnd = ".tmp";
  if (!name.ends_with(kEnd)) return std::nullopt;
  name.remove_suffix(kEnd.size());
  auto dash = name.rfind('-');
  auto dot = name.rfind('.', dash);
  if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0) return std::nullopt;
  auto digits = [](std::string_view s) {
    return !s.empty() && s.size() <= 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  auto number = name.substr(dot + 1, dash - dot - 1);
  if (!digits(number) || !digits(name.substr(dash + 1))) return std::nullopt;
  std::uint64_t pid = 0;
  for (char c : number) pid = pid * 10 + static_cast<std::uint64_t>(c - '0');
  return pid <= static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max()) ? static_cast<pid_t>(pid) : 0;
}

// Whether the number names a live process of this PID namespace other than
// this one (whose own writes hold their lock). A writer in another namespace
// may carry a number that names someone else here, or no one: that it is
// gone is never taken from the number alone.
bool writer_alive(pid_t pid) {
  if (pid <= 0 || pid == ::getpid()) return false;
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes a temporary file only when its writer is surely gone: its lock
// taken here (never waiting) and the name still naming the file locked, so
// this build's writer keeps its file whatever process or PID namespace it
// runs in; and, for a writer of an earlier build that held no lock, neither
// its process alive here nor the file changed lately.
bool remove_unheld(const fs::path& path, pid_t writer) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.ok()) return false;
  struct stat held {
  }, named{};
  if (::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) return false;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
  if (::lstat(path.c_str(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) return false;
  if (changed_lately(named.st_mtim) || writer_alive(writer)) return false;
  return ::unlink(path.c_str()) == 0;
}

// Creates this writer's temporary file beside `target`, locked for as long
// as the descriptor stays open. A name the sweep took between the create and
// the lock is left to it; the next one is tried.
int create_held_temporary(const fs::path& target, fs::path& tmp) {
  static std::atomic<unsigned> writers{0};
  int last_error = EEXIST;
  for (int attempt = 0; attempt < 16; ++attempt) {
    tmp = target;
    tmp += fmt::format(".{}-{}.tmp", ::getpid(), writers++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      // The same name from a process of another PID namespace: try the next.
      if ((last_error = errno) == EEXIST) continue;
      break;
    }
    struct stat st {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    } else if (errno != EWOULDBLOCK) {
      return fd;  // a file system without locks: no sweep can take it either
    }
    last_error = EAGAIN;
    ::close(fd);
  }
  errno = last_error;
  return -1;
}

}  // namespace

bool is_temporary_name(std::string_view name) { return temporary_writer(name).has_value(); }

bool changed_lately(const struct timespec& mtime) {
  using namespace std::chrono;
  auto changed = system_clock::time_point(
      duration_cast<system_clock::duration>(seconds(mtime.tv_sec) + nanoseconds(mtime.tv_nsec)));
  return changed > system_clock::now() - kLeftoverQuiet;
}

std::size_t remove_stale_temporaries(const fs::path& folder) {
  std::size_t removed = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    auto writer = temporary_writer(it->path().filename().native());
    if (writer && remove_unheld(it->path(), *writer)) ++removed;
  }
  return removed;
}

Status write_file_atomic(const fs::path& target, std::string_view content) {
  return write_file_atomic_pieces(target, [content](const PieceSink& put) { return put(content); });
}

Status write_file_atomic_pieces(const fs::path& target, const std::function<Status(const PieceSink&)>& write) {
  auto name = target.filename();
  if (name.empty() || name == "." || name == "..") return err(texts::kInvalidPathName);
  // A temporary file of this writer's own: another writer of the same target
  // (a second thread, a helper process on the same data folder) must never
  // write into it or rename it away, and its lock keeps the start-up sweep
  // off it until the descriptor closes, after the rename.
  fs::path tmp;
  Fd fd(create_held_temporary(target, tmp));
  if (!fd.ok()) return err(os_error_text(errno));
  int out = fd.get();
  Status written = write([out](std::string_view piece) { return write_all(out, piece.data(), piece.size()); });
  if (written && ::fsync(fd.get()) != 0) written = err(os_error_text(errno));
  if (written) synced(tmp);
  // The lock outlives the close (whose error is the write's) up to the rename.
  Fd lock(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
  if (int e = fd.close(); written && e != 0) written = err(os_error_text(e));
  if (written && ::rename(tmp.c_str(), target.c_str()) != 0) written = err(os_error_text(errno));
  if (!written) {
    ::unlink(tmp.c_str());  // the target keeps its former content
    return written;
  }
  // The rename itself must survive a power cut too; the content already does.
  fs::path folder = target.parent_path();
  (void)sync_folder(folder.empty() ? fs::path(".") : folder);
  return {};
}

Status write_new_file_synced(const fs::path& path, std::string_view content) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!fd.ok()) return err(os_error_text(errno));
  Status s = write_all(fd.get(), content.data(), content.size());
  if (s && ::fsync(fd.get()) != 0) s = err(os_error_text(errno));
  if (s) synced(path);
  if (int e = fd.close(); s && e != 0) s = err(os_error_text(e));
  if (!s) ::unlink(path.c_str());
  return s;
}

Result<CopyEnd> copy_regular_file(const fs::path& source, const fs::path& target, std::uintmax_t max_bytes) {
  std::string error;
  Fd in(open_regular_file(source, error));
  if (!in.ok()) return err(error);

  Fd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!out.ok()) return err(os_error_text(errno));
  auto copied = copy_open_file(in.get(), out.get(), max_bytes);
  int close_error = out.close();
  if (copied && copied.value() == CopyEnd::Copied && close_error != 0) copied = err(os_error_text(close_error));
  if (!copied || copied.value() == CopyEnd::TooLarge)
    ::unlink(target.c_str());
  else
    synced(target);
  return copied;
}

Status move_file(const fs::path& source, const fs::path& target) {
  if (::rename(source.c_str(), target.c_str()) == 0) return {};
  VQ_TRY(copy_file_replacing(source, target));
  std::error_code ec;
  fs::remove(source, ec);
  return {};
}

Status copy_file_replacing(const fs::path& source, const fs::path& target) {
  fs::path part = target;
  part += ".part";
  ::unlink(part.c_str());
  auto copied = copy_regular_file(source, part, UINTMAX_MAX);
  if (!copied) return copied.take_error();
  if (::rename(part.c_str(), target.c_str()) != 0) {
    int e = errno;
    ::unlink(part.c_str());
    return err(os_error_text(e));
  }
  fs::path folder = target.parent_path();
  (void)sync_folder(folder.empty() ? fs::path(".") : folder);
  return {};
}

Status sync_file(const fs::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) return err(os_error_text(errno));
  if (::fsync(fd.get()) != 0) return err(os_error_text(errno));
  synced(path);
  return {};
}

Status copy_folder_tree(const fs::path& from, const fs::path& to) {
  // Only a source that is not there copies nothing: one that cannot be
  // looked at (a name too long, a folder that cannot be read) is an error,
  // or a copy that stopped early would pass for a whole one.
  struct stat st {};
  if (::stat(from.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};
    return err(os_error_text(errno));
  }
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return err(os_error_text(ec));
  fs::directory_iterator it(from, ec), end;
  if (ec) return err(os_error_text(ec));
  for (; it != end; it.increment(ec)) {
    if (ec) return err(os_error_text(ec));
    auto target = to / it->path().filename();
    bool folder = it->symlink_status(ec).type() == fs::file_type::directory;  // a link is not entered
    if (ec) return err(os_error_text(ec));
    if (folder) {
      VQ_TRY(copy_folder_tree(it->path(), target));
    } else {
      VQ_TRY(copy_file_replacing(it->path(), target));
    }
  }
  if (ec) return err(os_error_text(ec));
  return {};
}

Status sync_folder(const fs::path& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.ok()) return err(os_error_text(errno));
  if (::fsync(fd.get()) != 0) return err(os_error_text(errno));
  return {};
}

std::string path_text(const fs::path& path) {
  const std::string& raw = path.native();
  std::string out;
  out.reserve(raw.size());
  size_t i = 0;
  while (i < raw.size()) {
    auto c = static_cast<unsigned char>(raw[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    bool ok = len > 0 && i + len <= raw.size();
    for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(raw[i + k]) & 0xc0) == 0x80;
    if (ok && len == 2) ok = c >= 0xc2;
    if (ok && len == 3) {
      auto c1 = static_cast<unsigned char>(raw[i + 1]);
      ok = !(c == 0xe0 && c1 < 0xa0) && !(c == 0xed && c1 >= 0xa0);
    }
    if (ok && len == 4) {
      auto c1 = static_cast<unsigned char>(raw[i + 1]);
      ok = c <= 0xf4 && !(c == 0xf0 && c1 < 0x90) && !(c == 0xf4 && c1 >= 0x90);
    }
    if (ok) {
      out.append(raw, i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

bool starts_with_components(const fs::path& path, const fs::path& base) {
  auto p = path.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++p) {
    if (b->empty() && std::next(b) == base.end()) break;  // trailing separator
    if (p == path.end() || *p != *b) return false;
  }
  return true;
}

bool is_within(const fs::path& root, const fs::path& candidate) {
  std::error_code ec;
  auto r = fs::canonical(root, ec);
  if (ec) return false;
  auto c = fs::canonical(candidate, ec);
  if (ec) return false;
  return starts_with_components(c, r);
}

}  // namespace vq
