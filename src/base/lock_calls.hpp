#pragma once
// The calls that take the data folder's locks (fcntl's OFD locks, flock),
// made in one place: where a lock call fails, whether another holder stands
// in the way or the file system cannot lock at all (an NFS mount without its
// lock service answers ENOLCK) decides between waiting and saying so.
#include <fcntl.h>

namespace vq {

int lock_fcntl(int fd, int command, struct flock* lock);
int lock_flock(int fd, int operation);

// Whether a lock call's errno means another holder's lock is in the way;
// anything else means the file system could not make the lock.
bool held_by_another(int errnum);

// For tests: every call that would take a lock (not one that lets go) fails
// with `errnum` instead of being made; 0 makes them again. Counts the calls
// failed so since.
void fail_lock_calls_with(int errnum);
int lock_calls_failed();

}  // namespace vq
