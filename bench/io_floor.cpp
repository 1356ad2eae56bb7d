/*
 * Measures bare file cost with plain system calls, moving data through one heap block per function
 * call, so memory use does not grow with the file. The functions share no state; flushDirectory
 * belongs after the writeBytes calls whose new names it should make durable. Checked failures end
 * in fail, which prints the errno text and exits with status 1, so callers get no error value.
 */
#include "bench/io_floor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

[[noreturn]] void fail(const char* name) {
  std::perror(name);
  std::exit(1);
}

}  // namespace

std::size_t readPasses(const char* name, int passes, bool splitLines) {
  std::vector<char> block(kFloorBlock);
  std::size_t lineEnds = 0;
  for (int pass = 0; pass < passes; ++pass) {
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(name);
    for (;;) {
      ssize_t got = read(fd, block.data(), block.size());
      if (got < 0) fail(name);
      if (got == 0) break;
      if (!splitLines) continue;
      const char* p = block.data();
      const char* end = p + got;
      while ((p = static_cast<const char*>(std::memchr(
                  p, '\r', static_cast<std::size_t>(end - p)))) != nullptr) {
        ++lineEnds;
        // After a match in the last byte p equals end, and memchr over zero bytes returns null,
        // ending the loop.
        ++p;
      }
    }
    close(fd);
  }
  return lineEnds;
}

std::size_t splitAt(const char* name, std::string_view separators) {
  std::vector<char> block(kFloorBlock);
  std::size_t found = 0;
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(name);
  for (;;) {
    ssize_t got = read(fd, block.data(), block.size());
    if (got < 0) fail(name);
    if (got == 0) break;
    // One pass of memchr over the block, still in the cache, per separator.
    const char* end = block.data() + got;
    // Single-byte separators cannot straddle two blocks, so nothing carries over; "a,b;" with ",;"
    // counts 1 + 1 = 2.
    for (char separator : separators) {
      const char* p = block.data();
      while ((p = static_cast<const char*>(std::memchr(
                  p, separator, static_cast<std::size_t>(end - p)))) !=
             nullptr) {
        ++found;
        ++p;
      }
    }
  }
  close(fd);
  return found;
}

void writeBytes(const char* name, std::size_t bytes, bool flush) {
  // Text-like bytes, so that nothing in the file system treats them apart.
  std::vector<char> block(kFloorBlock, 'x');
  int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail(name);
  // Subtracting what write accepted also covers short writes; 150000 bytes normally go out as
  // 65536, 65536 and 18928.
  while (bytes > 0) {
    std::size_t size = bytes < block.size() ? bytes : block.size();
    ssize_t written = write(fd, block.data(), size);
    if (written <= 0) fail(name);
    bytes -= static_cast<std::size_t>(written);
  }
  if (flush && fsync(fd) != 0) fail(name);
  if (close(fd) != 0) fail(name);
}

void flushDirectory(const char* dir) {
  int fd = open(dir, O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(dir);
  // Syncing a file does not guarantee that its directory entry is on disk.
  if (fsync(fd) != 0) fail(dir);
  close(fd);
}
