#include "checker/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string failure(const std::string& path, int errnoValue) {
  return path + ": " + std::strerror(errnoValue);
}

}  // namespace

bool readWholeFile(const std::string& path, std::string& text,
                   std::string& error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
  text.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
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

bool writeWholeFile(const std::string& path, const std::string& text,
                    std::string& error) {
  std::string temp = path + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = failure(path, errno);
    return false;
  }
  // mkstemp makes the file private; the output gets the usual permissions.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  size_t done = 0;
  int failedWith = 0;
  while (done < text.size() && failedWith == 0) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      failedWith = errno;
    else
      done += static_cast<size_t>(n);
  }
  if (failedWith == 0 && fsync(fd) != 0) failedWith = errno;
  if (close(fd) != 0 && failedWith == 0) failedWith = errno;
  if (failedWith == 0 && std::rename(temp.c_str(), path.c_str()) != 0) {
    failedWith = errno;
  }
  if (failedWith != 0) {
    std::remove(temp.c_str());
    error = failure(path, failedWith);
    return false;
  }
  return true;
}
