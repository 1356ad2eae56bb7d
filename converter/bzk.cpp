#include "converter/bzk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "converter/ct_record.h"
#include "converter/file_names.h"
#include "converter/res_line.h"

namespace {

// Input is read and output written in blocks of about this size, so that
// neither side makes a system call per record and memory stays the same
// whatever the size of the log.
constexpr std::size_t kBlockSize = 1 << 18;

// Writes `size` bytes; false on failure.
bool writeAll(int fd, const char* p, std::size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, p, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    p += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The output side: lines gather in one block that goes out whole, so that
// every write but the last fills whole pages of the file.
class OutputFile {
 public:
  explicit OutputFile(int fd) : fd_(fd), block_(kBlockSize + kMaxResLineSize) {}

  /// Room for at least kMaxResLineSize bytes, for the next line.
  char* room() {
    if (size_ >= kBlockSize) flush(kBlockSize);
    return block_.data() + size_;
  }
  /// Counts `length` bytes written into room() as part of the output.
  void advance(std::size_t length) { size_ += length; }
  /// True once a write has failed; nothing more is written then.
  bool failed() const { return failed_; }
  /// Writes what is left; returns failed().
  bool finish() {
    flush(size_);
    return failed_;
  }

 private:
  // Writes the first `length` bytes and moves the rest to the front.
  void flush(std::size_t length) {
    if (!failed_) failed_ = !writeAll(fd_, block_.data(), length);
    std::memmove(block_.data(), block_.data() + length, size_ - length);
    size_ -= length;
  }

  int fd_;                   // open descriptor of the output file
  std::vector<char> block_;  // kBlockSize + kMaxResLineSize bytes
  std::size_t size_ = 0;     // bytes used in block_
  bool failed_ = false;      // a write has failed
};

// Reads up to `size` bytes, fewer only at the end of the input; returns the
// count, or -1 on a read error.
ssize_t readFully(int fd, unsigned char* buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, buffer + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// Opens the input for reading. Only a regular file (or a link to one) counts
// as openable; the open never waits, so a FIFO cannot block it.
int openInput(const std::string& name) {
  int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// The name to use for `formed`: its one existing case variant, or `formed`
// when there is none. With more than one, the message naming them goes out
// and the result is empty.
std::string chooseName(const std::string& formed) {
  std::vector<std::string> variants = caseVariants(formed);
  if (variants.size() < 2) return variants.empty() ? formed : variants[0];
  std::string names;
  for (std::size_t i = 0; i < variants.size(); ++i) {
    if (i > 0) names += i + 1 < variants.size() ? ", " : " and ";
    names += variants[i];
  }
  std::printf("%s %s exist; keep one\n", names.c_str(),
              variants.size() == 2 ? "both" : "all");
  return std::string();
}

constexpr const char* kHelp =
    "Usage: BZK.EXE BASE\n"
    "Convert CT's binary log BASE.bin into the text file BASE.res, one\n"
    "fixed-column line per QSO, for tavo. BASE is the name without its\n"
    "extension, such as FDCW26.\n"
    "\n"
    "  --help     display this help and exit\n"
    "  --version  output version information and exit\n"
    "\n"
    "Exit status: 0 after a complete conversion, 1 after any failure.\n"
    "See BZK.EXE(1).\n";

// Whether a name ends in .bin, in any case: the binary log given whole
// instead of its base name.
bool hasBinExtension(std::string_view name) {
  if (name.size() < 5) return false;
  std::string_view end = name.substr(name.size() - 4);
  const char* bin = ".bin";
  for (std::size_t i = 0; i < 4; ++i) {
    char c = end[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != bin[i]) return false;
  }
  return true;
}

// Writes "BZK: ", the count right-aligned in four columns (more when it
// needs them), " calls read" and `end` to standard output, without printf,
// as the message goes out for every hundredth record.
void printCount(int64_t count, char end) {
  char text[48] = "BZK: ";
  char* p = putFourColumnNumber(text + 5, count);
  std::memcpy(p, " calls read", 11);
  p += 11;
  *p++ = end;
  std::fwrite(text, 1, static_cast<std::size_t>(p - text), stdout);
}

}  // namespace

void waitTicks(int ticks) {
  const char* skip = std::getenv("BZK_NO_WAIT");
  if (skip != nullptr && std::strcmp(skip, "1") == 0) return;
  std::this_thread::sleep_for(
      std::chrono::duration<double>(static_cast<double>(ticks) / 18.2));
}

int convertLog(const char* baseName) {
  std::string inputName = chooseName(std::string(baseName) + ".bin");
  std::string outputName = inputName.empty()
                               ? inputName
                               : chooseName(std::string(baseName) + ".res");
  if (outputName.empty()) {
    std::fflush(stdout);
    waitTicks(50);
    return 1;
  }

  int inputFd = openInput(inputName);
  if (inputFd < 0) {
    std::printf("cannot open %s\n", inputName.c_str());
    std::fflush(stdout);
    waitTicks(50);
    return 1;
  }
  // An existing file is emptied and rewritten from its first byte.
  int outputFd =
      open(outputName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (outputFd < 0) {
    close(inputFd);
    std::printf("cannot open %s\n", outputName.c_str());
    std::fflush(stdout);
    waitTicks(50);
    return 1;
  }

  OutputFile out(outputFd);
  // Whole records per block, so a record never straddles two reads; the
  // header is read and dropped rather than sought past, so a pipe works too.
  constexpr std::size_t kRecordsPerBlock = kBlockSize / kCtRecordSize;
  std::vector<unsigned char> block(kRecordsPerBlock * kCtRecordSize);
  bool readFailed = readFully(inputFd, block.data(), kCtHeaderSize) < 0;
  int64_t recordNumber = 0;  // counts without wrapping
  ResLineCache lineCache;
  // The progress message is meant for a console; elsewhere it goes out with
  // the rest of standard output, the same bytes in fewer writes.
  bool toConsole = isatty(STDOUT_FILENO) == 1;
  bool atEnd = false;
  bool writeFailed = false;
  while (!readFailed && !atEnd && !writeFailed) {
    ssize_t got = readFully(inputFd, block.data(), block.size());
    if (got < 0) {
      readFailed = true;
      break;
    }
    std::size_t records = static_cast<std::size_t>(got) / kCtRecordSize;
    atEnd = static_cast<std::size_t>(got) < block.size();  // rest is dropped
    for (std::size_t i = 0; i < records; ++i) {
      CtBinRecord record = decodeRecord(block.data() + i * kCtRecordSize);
      ++recordNumber;
      out.advance(formatResLine(record, recordNumber, out.room(), lineCache));
      if (recordNumber % 100 == 0) {
        printCount(recordNumber, '\r');
        if (toConsole) std::fflush(stdout);
      }
    }
    writeFailed = out.failed();
  }
  close(inputFd);
  writeFailed = out.finish();
  if (close(outputFd) != 0) writeFailed = true;

  if (readFailed) {
    std::printf("cannot read %s\n", inputName.c_str());
    unlink(outputName.c_str());
    return 1;
  }
  if (writeFailed) {
    std::printf("cannot write %s\n", outputName.c_str());
    unlink(outputName.c_str());
    return 1;
  }
  printCount(recordNumber, '\n');
  std::fflush(stdout);
  return 0;
}

int runBzk(int argc, char** argv) {
  if (argc < 2) {
    std::printf("no file specified\n");
    return 1;
  }
  // No base name starts with "-": such an argument is an option, answered
  // at once, without the pause of a failed conversion.
  std::string_view first = argv[1];
  if (first == "--help") {
    std::printf("%s", kHelp);
    return 0;
  }
  if (first == "--version") {
    std::printf("BZK.EXE %s\nPart of TAVO, the Field Day post-processor.\n",
                TAVO_VERSION);
    return 0;
  }
  if (!first.empty() && first[0] == '-') {
    std::printf(
        "unknown option %s; BZK.EXE takes a base name, see "
        "'BZK.EXE --help'\n",
        argv[1]);
    return 1;
  }
  if (hasBinExtension(first)) {
    std::printf("give the base name without .bin: BZK.EXE %.*s\n",
                static_cast<int>(first.size() - 4), argv[1]);
    return 1;
  }
  return convertLog(argv[1]);
}
