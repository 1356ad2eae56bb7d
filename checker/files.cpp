/*
 * Reads a regular file into a string through POSIX calls, closing the descriptor on every path
 * once it is open.
 */
#include "checker/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string failure(const std::string& path, int errnoValue) {
  return path + ": " + std::strerror(errnoValue);
}

}  // namespace

bool readWholeFile(const std::string& path, std::string& text,
                   std::string& error) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = failure(path, errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + ": not a file";
    close(fd);
    return false;
  }
  text.clear();
  // The size only saves reallocations; the loop reads until read gives 0, so a file that has grown
  // since fstat is not cut short.
  text.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The message is made before close, which may change errno; text keeps what was read so far.
      error = failure(path, errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}
