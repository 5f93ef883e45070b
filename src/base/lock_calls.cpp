/*
 * Forwards lock calls to the system, but while a nonzero errno value is set, an attempt to take a
 * lock can fail with that value instead, unmade and counted.
 */
#include "base/lock_calls.hpp"

#include <sys/file.h>

#include <atomic>
#include <cerrno>

namespace vq {
namespace {

std::atomic<int> g_fail_with{0};
std::atomic<int> g_failed{0};

bool failed_on_purpose() {
  int errnum = g_fail_with.load();
  if (errnum == 0) return false;
  ++g_failed;
  errno = errnum;
  return true;
}

}  // namespace

int lock_fcntl(int fd, int command, struct flock* lock) {
  // failed_on_purpose is tested last because it counts each failure: unlocks and commands other
  // than F_OFD_SETLK must not reach it.
  if (command == F_OFD_SETLK && lock->l_type != F_UNLCK && failed_on_purpose()) return -1;
  return ::fcntl(fd, command, lock);
}

int lock_flock(int fd, int operation) {
  if ((operation & LOCK_UN) == 0 && failed_on_purpose()) return -1;
  return ::flock(fd, operation);
}

bool held_by_another(int errnum) { return errnum == EWOULDBLOCK || errnum == EAGAIN || errnum == EACCES; }

void fail_lock_calls_with(int errnum) {
  g_failed = 0;
  g_fail_with = errnum;
}

int lock_calls_failed() { return g_failed.load(); }

}  // namespace vq
