// Files and directories: look-up by name without regard to case, the kind
// of an entry, files opened, read whole or mapped, made, written whole and
// renamed as a set, directories made, flushed and changed to.
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fatal.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// The twin of caseVariants in converter/file_names.cpp, kept apart on
// purpose: BZK is a program of its own and links nothing of TAVO's. Both must
// compare names alike (ASCII letters without regard to case) and sort the
// variants in byte order, or TAVO and the converter could take different
// files.
std::vector<std::string> caseVariants(const std::string& dir,
                                      std::string_view name) {
  std::vector<std::string> found;
  if (!directoryEntries(dir, found)) return found;
  std::erase_if(found, [name](const std::string& entry) {
    return !sameIgnoringCase(entry, name);
  });
  std::sort(found.begin(), found.end());
  return found;
}

bool directoryEntries(const std::string& dir, std::vector<std::string>& names) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  std::vector<std::string> found;
  while (dirent* entry = readdir(d)) found.emplace_back(entry->d_name);
  closedir(d);
  names = std::move(found);
  return true;
}

namespace {

// Opens path for reading when it is a regular file or a link to one, with
// its status in st. The open never waits: without O_NONBLOCK a FIFO with
// no writer would hold it. Gives the descriptor, or -1 with failure's
// error (the errno, 0 for an entry of another kind) and notRegular set.
int openRegular(const std::string& path, struct stat& st,
                ReadFailure& failure) {
  failure = ReadFailure{};
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    failure.error = errno;
    return -1;
  }
  int statError = fstat(fd, &st) != 0 ? errno : 0;
  if (statError != 0 || !S_ISREG(st.st_mode)) {
    failure.error = statError;
    failure.notRegular = true;
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::FILE* openRegularFile(const std::string& path, int& error) {
  struct stat st;
  ReadFailure failure;
  int fd = openRegular(path, st, failure);
  if (fd < 0) {
    error = failure.notRegular ? kFileAccessDenied
                               : openErrorCode(failure.error, path);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    error = openErrorCode(errno, path);
    close(fd);
  }
  return file;
}

std::string findEntry(std::string_view name) {
  std::vector<std::string> found = caseVariants(".", name);
  for (const std::string& entry : found) {
    if (entry == name) return entry;
  }
  return found.empty() ? std::string(name) : found.front();
}

namespace {

// The kind of the entry of that status.
EntryKind kindOf(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return EntryKind::file;
  if (S_ISDIR(info.st_mode)) return EntryKind::directory;
  return EntryKind::other;
}

}  // namespace

EntryKind entryKind(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return EntryKind::missing;
  return kindOf(info);
}

int64_t modifiedTime(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return INT64_MIN;
  return int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
}

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool makeDirectory(const std::string& path, std::string& error) {
  if (mkdir(path.c_str(), 0777) == 0) return true;
  int failed = errno;
  if (failed == EEXIST && entryKind(path) == EntryKind::directory) return true;
  error = std::strerror(failed);
  return false;
}

int flushToDisk(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  int failed = 0;
  while (fsync(fd) != 0) {
    if (errno == EINTR) continue;
    failed = errno;
    break;
  }
  close(fd);
  return failed;
}

void removeFile(const std::string& path) { unlink(path.c_str()); }

EntryKind entryKindNoFollow(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return EntryKind::missing;
  return kindOf(info);
}

int createNewFile(const std::string& path, std::FILE*& file) {
  file = nullptr;
  int fd = open(path.c_str(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  file = fdopen(fd, "wb");
  if (file != nullptr) return 0;
  int error = errno;
  close(fd);
  unlink(path.c_str());
  return error;
}

std::string changeDirectory(const std::string& dir) {
  if (chdir(dir.c_str()) == 0) return "";
  return std::strerror(errno);
}

namespace {

// Where an output goes: path itself, or where the links that path is (one
// after the other) lead. Empty, with errno set, for a loop of links.
std::string outputTarget(const std::string& path) {
  std::string target = path;
  for (int links = 0; links < 40; ++links) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    std::vector<char> buffer(static_cast<size_t>(st.st_size) + 256);
    ssize_t n = readlink(target.c_str(), buffer.data(), buffer.size());
    if (n <= 0) return std::string();
    std::string link(buffer.data(), static_cast<size_t>(n));
    size_t slash = target.rfind('/');
    if (link.front() != '/' && slash != std::string::npos) {
      link = target.substr(0, slash + 1) + link;
    }
    target = link;
  }
  errno = ELOOP;
  return std::string();
}

// The directory that path stands in, and its last part.
void splitPath(const std::string& path, std::string& dir, std::string& name) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    name = path;
  } else {
    dir = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

// The temporary file of a writeWholeFile under way, for its end-of-run hook.
struct PendingFile {
  std::string path;                ///< its name, complete once made is set
  volatile sig_atomic_t made = 0;  ///< the file is there under path
};

// At an end of the process by a signal the temporary file goes.
void removePendingFile(void* data) {
  const PendingFile& pending = *static_cast<const PendingFile*>(data);
  if (pending.made) unlink(pending.path.c_str());
}

}  // namespace

bool leadsToEntry(const std::string& path, const std::string& dir,
                  std::string_view name) {
  std::string target = outputTarget(path);
  if (target.empty()) return false;
  std::string parent, last;
  splitPath(target, parent, last);
  return last == name && sameFile(parent, dir.empty() ? "." : dir);
}

std::string writeWholeFile(const std::string& path, std::string_view bytes) {
  errno = 0;
  std::string target = outputTarget(path);
  if (target.empty()) return std::strerror(errno != 0 ? errno : EINVAL);
  struct stat st;
  bool replaces = lstat(target.c_str(), &st) == 0;
  if (replaces && !S_ISREG(st.st_mode)) {
    return target == path ? "not a regular file"
                          : "it leads to " + target + ", not a regular file";
  }
  // mkstemp makes the file private: a new output gets the usual
  // permissions, a replaced one keeps its own.
  mode_t mask = umask(0);
  umask(mask);
  mode_t mode = replaces ? st.st_mode & 07777 : 0666 & ~mask;
  PendingFile pending;
  pending.path = target + ".XXXXXX";
  // The hook goes first: on the batch platform it sets up the catching of
  // the signals, which are then held back until the file is known to it.
  addExitHook(removePendingFile, &pending);
  int fd;
  {
    internal::SignalBlock block;
    fd = mkstemp(pending.path.data());
    if (fd >= 0) pending.made = 1;
  }
  int failed = fd < 0 ? errno : 0;
  // A file system without permission bits still takes the bytes.
  if (failed == 0) fchmod(fd, mode);
  for (size_t done = 0; done < bytes.size() && failed == 0;) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) failed = errno;
    if (n == 0) failed = EIO;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (failed == 0 && fsync(fd) != 0) failed = errno;
  if (fd >= 0 && close(fd) != 0 && failed == 0) failed = errno;
  {
    internal::SignalBlock block;
    if (failed == 0 && rename(pending.path.c_str(), target.c_str()) != 0)
      failed = errno;
    if (failed != 0 && pending.made) unlink(pending.path.c_str());
    pending.made = 0;
  }
  removeExitHook(removePendingFile, &pending);
  if (failed != 0) return std::strerror(failed);
  // The new name lasts only once the directory is on the disk too; a
  // directory that cannot be flushed (some file systems refuse it) still
  // holds the written file.
  std::string dir, name;
  splitPath(target, dir, name);
  flushToDisk(dir);
  return "";
}

namespace {

// Opens the regular file at path as openRegular does, unless its size is
// over limit: the descriptor, or -1 with failure telling why.
int openWithin(const std::string& path, struct stat& st, ReadFailure& failure,
               std::size_t limit) {
  int fd = openRegular(path, st, failure);
  if (fd >= 0 && static_cast<std::uintmax_t>(st.st_size) > limit) {
    failure.tooLarge = true;
    close(fd);
    return -1;
  }
  return fd;
}

// Reads the file open at fd (of that status) whole, as readRegularFile
// describes, into the room that grow gives, and closes it: grow(room) makes
// room for room bytes, keeps the bytes read so far at its beginning and
// gives where they stand. Gives the bytes read in size.
template <typename Grow>
bool readOpen(int fd, const struct stat& st, ReadFailure& failure,
              std::size_t limit, Grow&& grow, std::size_t& size) {
  // One read takes the file whole as long as it is as large as it says (the
  // byte to spare finds the end); one that grows meanwhile, or that says 0
  // as the files of /proc do, is read on into twice the room, but never
  // into more than one byte past the limit. The room is not set
  // beforehand: the reads fill it.
  std::size_t most = limit == SIZE_MAX ? limit : limit + 1;
  std::size_t room = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1
                                    : std::min<std::size_t>(1 << 16, most);
  size = 0;
  char* data = grow(room);
  for (;;) {
    if (size == room) {
      room = room > most / 2 ? most : 2 * room;
      data = grow(room);
    }
    ssize_t n = read(fd, data + size, room - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failure = {errno, false, true};
      close(fd);
      return false;
    }
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
    if (size > limit) {
      failure.tooLarge = true;
      close(fd);
      return false;
    }
  }
  if (close(fd) != 0) {
    failure = {errno, false, true};
    return false;
  }
  return true;
}

// readOpen for the regular file at path.
template <typename Grow>
bool readWhole(const std::string& path, ReadFailure& failure, std::size_t limit,
               Grow&& grow, std::size_t& size) {
  struct stat st;
  int fd = openWithin(path, st, failure, limit);
  return fd >= 0 && readOpen(fd, st, failure, limit, grow, size);
}

// readOpen into bytes, left as they were on failure.
bool readOpenBytes(int fd, const struct stat& st, ReadFailure& failure,
                   std::size_t limit, FileBytes& bytes) {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  auto grow = [&](std::size_t room) {
    std::unique_ptr<char[]> more(new char[room]);
    if (data) std::memcpy(more.get(), data.get(), size);
    data = std::move(more);
    return data.get();
  };
  if (!readOpen(fd, st, failure, limit, grow, size)) return false;
  bytes.data = std::move(data);
  bytes.size = size;
  return true;
}

}  // namespace

bool readRegularFile(const std::string& path, FileBytes& bytes,
                     ReadFailure& failure, std::size_t limit) {
  struct stat st;
  int fd = openWithin(path, st, failure, limit);
  return fd >= 0 && readOpenBytes(fd, st, failure, limit, bytes);
}

namespace {

// A limit as the messages give it: in MiB or KiB where it is a whole number
// of them.
std::string sizeText(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
    return std::to_string(bytes >> 20) + " MiB";
  }
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) {
    return std::to_string(bytes >> 10) + " KiB";
  }
  return std::to_string(bytes) + " bytes";
}

}  // namespace

namespace {

// A failure of a whole-file read told as a message.
std::string failureText(const std::string& path, const ReadFailure& failure,
                        std::size_t limit) {
  return path + ": " +
         (failure.tooLarge     ? "too large (over " + sizeText(limit) + ")"
          : failure.notRegular ? std::string("not a file")
                               : std::string(std::strerror(failure.error)));
}

}  // namespace

bool readWholeFile(const std::string& path, std::string& bytes,
                   std::string& error, std::size_t limit) {
  // Read straight into a string of its own: a log of some MB is neither
  // copied nor held twice.
  std::string text;
  std::size_t size = 0;
  auto grow = [&text](std::size_t room) {
    text.resize(room);
    return text.data();
  };
  ReadFailure failure;
  if (!readWhole(path, failure, limit, grow, size)) {
    error = failureText(path, failure, limit);
    return false;
  }
  text.resize(size);
  bytes = std::move(text);
  return true;
}

bool viewRegularFile(const std::string& path, FileView& view,
                     ReadFailure& failure, std::size_t limit) {
#if !defined(__EMSCRIPTEN__)
  // Files from this size on are mapped rather than read: a mapping of a
  // file in the page cache costs next to nothing, where a copy in fresh
  // memory costs a page fault per page and the copying.
  constexpr std::size_t kMapFrom = std::size_t{1} << 16;
#endif
  struct stat st;
  int fd = openWithin(path, st, failure, limit);
  if (fd < 0) return false;
#if !defined(__EMSCRIPTEN__)
  auto size = static_cast<std::size_t>(st.st_size);
  void* at = size >= kMapFrom
                 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                 : MAP_FAILED;
  if (at != MAP_FAILED) {
    // The mapping outlasts the descriptor; a file only read loses nothing
    // by a failed close.
    close(fd);
    view.keeper = std::shared_ptr<const void>(
        at, [size](const void* p) { munmap(const_cast<void*>(p), size); });
    view.bytes = std::string_view(static_cast<const char*>(at), size);
    return true;
  }
#endif
  // A small file, one the system does not map (of /proc, say), or no
  // mappings at all: read.
  FileBytes bytes;
  if (!readOpenBytes(fd, st, failure, limit, bytes)) return false;
  view.bytes = std::string_view(bytes.data.get(), bytes.size);
  view.keeper = std::shared_ptr<const char[]>(std::move(bytes.data));
  return true;
}

bool viewWholeFile(const std::string& path, FileView& view, std::string& error,
                   std::size_t limit) {
  ReadFailure failure;
  if (viewRegularFile(path, view, failure, limit)) return true;
  error = failureText(path, failure, limit);
  return false;
}

namespace {

// Gives a and b each other's files; false where the system cannot exchange
// two names (no such call, or a file system without it).
bool exchangeNames(const char* a, const char* b) {
#ifdef RENAME_EXCHANGE
  return renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE) == 0;
#else
  (void)a;
  (void)b;
  errno = ENOSYS;
  return false;
#endif
}

}  // namespace

// Each new file takes its name by exchanging places with the file it
// replaces, so that until every name is taken the replaced file waits under
// the new file's name, and a failure can give each name its file back.
int renameAll(const std::vector<std::string>& from,
              const std::vector<std::string>& to) {
  enum class Taken { kExchanged, kNew, kReplaced };
  internal::SignalBlock block;
  const size_t n = std::min(from.size(), to.size());
  std::vector<Taken> taken;
  for (size_t i = 0; i < n; ++i) {
    const char* source = from[i].c_str();
    const char* target = to[i].c_str();
    struct stat st;
    bool replaces = lstat(target, &st) == 0;
    bool failed = false;
    if (replaces && S_ISDIR(st.st_mode)) {
      // A directory would change places as a file does.
      errno = EISDIR;
      failed = true;
    } else if (replaces && exchangeNames(source, target)) {
      taken.push_back(Taken::kExchanged);
    } else if (rename(source, target) == 0) {
      // Nothing replaced, or a file system that cannot exchange: then the
      // name's earlier file is gone for good.
      taken.push_back(replaces ? Taken::kReplaced : Taken::kNew);
    } else {
      failed = true;
    }
    if (failed) {
      int error = errno;
      for (size_t j = taken.size(); j-- > 0;) {
        if (taken[j] == Taken::kExchanged) {
          exchangeNames(from[j].c_str(), to[j].c_str());
        } else if (taken[j] == Taken::kNew) {
          rename(to[j].c_str(), from[j].c_str());
        }
      }
      errno = error;
      return static_cast<int>(i);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    if (taken[i] == Taken::kExchanged) unlink(from[i].c_str());
  }
  return -1;
}

}  // namespace platform
