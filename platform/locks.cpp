// The lock on the contest directory that keeps a second run out of it.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

// The open current directory whose lock the process holds; -1 when none.
// The kernel drops the lock when the process ends, however it ends.
int directoryLock = -1;

}  // namespace

bool lockDirectory(const std::string& dir) {
  if (directoryLock >= 0) close(directoryLock);
  directoryLock = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryLock < 0) return true;  // nothing to lock with: no refusal
  while (flock(directoryLock, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    close(directoryLock);
    directoryLock = -1;
    return false;
  }
  return true;
}

void unlockDirectory() {
  if (directoryLock >= 0) close(directoryLock);
  directoryLock = -1;
}

}  // namespace platform
