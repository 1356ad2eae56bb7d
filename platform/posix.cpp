// What the platform implementations share: the console's text page with its
// cursor and attribute (the implementations differ only in how the page
// reaches the user), directory look-up, files read and written whole, the
// environment, starting programs, and the chain of end-of-run hooks.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/fatal.h"
#include "platform/internal.h"
#include "platform/platform.h"

extern char** environ;

namespace platform {
namespace {

// The console: page holds character and attribute of each cell, row by row.
struct Console {
  uint8_t page[kPageBytes];  ///< the text page
  int column;                ///< cursor column, 1 to 80
  int row;                   ///< cursor row, 1 to 25
  uint8_t attribute;         ///< attribute of later writes
  uint16_t shape;            ///< cursor shape, start line * 256 + end line
};

Console console = {{}, 1, 1, 7, 0x0607};
bool consoleFresh = false;  // the page still needs its blanks of program start

Console& theConsole() {
  if (!consoleFresh) internal::resetConsole();
  return console;
}

// One hook of the chain with the data it was registered with.
struct HookEntry {
  ExitHook hook;
  void* data;
};

std::vector<HookEntry> hooks;  // the head of the chain is the back
bool hooksRan = false;

// The program that startProgram started and waits for; 0 when none. Read by
// endRunningProgram, which may run inside a signal handler.
volatile sig_atomic_t runningProgram = 0;

// The open current directory whose lock the process holds; -1 when none.
// The kernel drops the lock when the process ends, however it ends.
int directoryLock = -1;

// The signals whose default action ends the process and that a process may
// catch, apart from those that report a fault of the program itself (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS), which keep their default
// so that a crash stays a crash, sanitizer reports included. The real-time
// signals are added at run time.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM,
    SIGTERM,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// kEndingSignals and the real-time signals.
std::vector<int> endingSignalList() {
  std::vector<int> signals(std::begin(kEndingSignals),
                           std::end(kEndingSignals));
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
  return signals;
}

// How each signal was handled at program start: only a signal left at its
// default is taken over, so that an ignored one (nohup, a file size limit
// with SIGXFSZ ignored) stays ignored and a handler set up before main stays.
struct SignalPlan {
  bool decided = false;    ///< the dispositions at start were looked at
  bool caught[NSIG] = {};  ///< the signal was at its default at start
  sigset_t ending;         ///< every signal taken over
};

SignalPlan signalPlan;

// The chain of hooks is changed and run, and a set of files renamed, with
// the ending signals blocked, so that a signal never finds them half done;
// one that arrives meanwhile is delivered when the block is lifted. The
// threads that platform/threads.h starts block them for good, so the
// signal goes to a thread that can take it only after such a block.
// Across threads, the block holds the lock of the process's end: the hooks
// never run on one thread while another changes them or renames a set.
// (A hook may add a hook, on the thread that holds the lock.)
std::recursive_mutex processEnd;

struct SignalBlock {
  sigset_t before;
  std::unique_lock<std::recursive_mutex> end;
  SignalBlock() {
    if (signalPlan.decided) {
      pthread_sigmask(SIG_BLOCK, &signalPlan.ending, &before);
    }
    end = std::unique_lock(processEnd);
  }
  ~SignalBlock() {
    end.unlock();
    if (signalPlan.decided) pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
};

// A signal that ends the process: the hook chain, then the end the signal
// itself gives (a status of that signal, a core where the signal makes one).
void endOnSignal(int signalNumber) {
  runExitHooks();
  std::fflush(stdout);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signalNumber);
  pthread_sigmask(SIG_UNBLOCK, &self, nullptr);
  _exit(128 + signalNumber);  // not reached: the signal ends the process
}

void setHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  action.sa_mask = signalPlan.ending;
  sigaction(signalNumber, &action, nullptr);
}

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

// ---- Console -------------------------------------------------------------

void internal::resetConsole() {
  for (int i = 0; i < kPageBytes; i += 2) {
    console.page[i] = ' ';
    console.page[i + 1] = 7;
  }
  console.column = 1;
  console.row = 1;
  console.attribute = 7;
  console.shape = 0x0607;
  consoleFresh = true;
}

void gotoXY(int column, int row) {
  // As on the PC, a position off the page leaves the cursor where it is.
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  Console& con = theConsole();
  con.column = column;
  con.row = row;
}

int cursorColumn() { return theConsole().column; }
int cursorRow() { return theConsole().row; }
void setTextAttr(uint8_t attribute) { theConsole().attribute = attribute; }
uint8_t textAttr() { return theConsole().attribute; }

void writeChar(uint8_t c) {
  Console& con = theConsole();
  switch (c) {
    case 7:
      internal::ringBell();
      return;
    case 13:
      con.column = 1;
      return;
    case 10:
      // The PC would scroll at the last row; here the cursor stays on it.
      if (con.row < kRows) ++con.row;
      return;
    default:
      break;
  }
  int offset = 2 * ((con.row - 1) * kColumns + con.column - 1);
  con.page[offset] = c;
  con.page[offset + 1] = con.attribute;
  if (con.column < kColumns) {
    ++con.column;
  } else if (con.row < kRows) {
    con.column = 1;
    ++con.row;
  }
  // At the last cell the cursor stays there: nothing is written off the page.
}

void clearScreen() {
  Console& con = theConsole();
  for (int i = 0; i < kPageBytes; i += 2) {
    con.page[i] = ' ';
    con.page[i + 1] = con.attribute;
  }
  con.column = 1;
  con.row = 1;
}

uint8_t* textPage() { return theConsole().page; }
uint16_t cursorShape() { return theConsole().shape; }

void setCursorShape(uint8_t startLine, uint8_t endLine) {
  theConsole().shape = static_cast<uint16_t>(startLine << 8 | endLine);
}

std::vector<std::string> internal::pageLines(const uint8_t* page) {
  std::vector<std::string> lines;
  std::string row;
  for (int r = 0; r < kRows; ++r) {
    row.clear();
    for (int c = 0; c < kColumns; ++c) {
      row += static_cast<char>(page[2 * (r * kColumns + c)]);
    }
    std::string text = cp437ToUtf8(row);  // 0 and 255 become plain blanks
    size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    lines.push_back(text);
  }
  return lines;
}

// ---- Files, directory, environment, programs ----------------------------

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

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string programDirectory() {
  std::string path(PATH_MAX, '\0');
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return "";
  path.resize(static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string localeText(std::string_view utf8) {
  struct LookAlike {
    char32_t letter;
    const char* shown;
  };
  static constexpr LookAlike kLookAlikes[] = {
      {U'ä', "a"}, {U'ö', "o"}, {U'ü', "u"},  {U'Ä', "A"},
      {U'Ö', "O"}, {U'Ü', "U"}, {U'ß', "ss"}, {U'é', "e"},
  };
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "");
  std::string shown;
  std::mbstate_t state{};
  for (size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = (lead < 0x80 || length > 1) && i + length <= utf8.size();
    for (size_t k = 1; valid && k < length; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid || c < 0x80) {
      shown += utf8[i];
      ++i;
      continue;
    }
    char bytes[MB_LEN_MAX];
    size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(c), &state);
    if (n != static_cast<size_t>(-1)) {
      shown.append(bytes, n);
    } else {
      state = std::mbstate_t{};
      const char* alike = "?";
      for (const LookAlike& l : kLookAlikes) {
        if (l.letter == c) alike = l.shown;
      }
      shown += alike;
    }
    i += length;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return shown;
}

void internal::startProgram(const std::string& path,
                            const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                   O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // The child gets the signals as the program got them at its start: a
  // SIGPIPE ignored here only for the program's own writes is default again.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // So is a SIGXFSZ ignored for the program's own writes.
  if (signalPlan.caught[SIGPIPE] || signalPlan.caught[SIGXFSZ]) {
    sigset_t defaults;
    sigemptyset(&defaults);
    if (signalPlan.caught[SIGPIPE]) sigaddset(&defaults, SIGPIPE);
    if (signalPlan.caught[SIGXFSZ]) sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  }
  std::fflush(nullptr);  // nothing buffered may reach the child's output
  pid_t child;
  int failed;
  {
    // The child is known to endRunningProgram before an ending signal can
    // run the hooks; it starts with the signal mask of the program.
    SignalBlock block;
    if (signalPlan.decided) {
      posix_spawnattr_setsigmask(&attributes, &block.before);
      short flags = 0;
      posix_spawnattr_getflags(&attributes, &flags);
      posix_spawnattr_setflags(&attributes, flags | POSIX_SPAWN_SETSIGMASK);
    }
    failed = posix_spawn(&child, path.c_str(), &actions, &attributes,
                         argv.data(), environ);
    if (failed == 0) runningProgram = child;
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return;
  int status;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  runningProgram = 0;
}

void endRunningProgram() {
  pid_t child = runningProgram;
  if (child <= 0) return;
  runningProgram = 0;
  kill(child, SIGKILL);
  int status;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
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
    SignalBlock block;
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
    SignalBlock block;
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
  SignalBlock block;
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

// ---- Process end ---------------------------------------------------------

void addExitHook(ExitHook hook, void* data) {
  internal::hookAdded();
  SignalBlock block;
  hooks.push_back({hook, data});
}

void removeExitHook(ExitHook hook, void* data) {
  SignalBlock block;
  for (size_t i = hooks.size(); i-- > 0;) {
    if (hooks[i].hook == hook && hooks[i].data == data) {
      hooks.erase(hooks.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void runExitHooks() {
  SignalBlock block;
  if (hooksRan) return;
  hooksRan = true;
  // A hook may add another one while the chain runs; it runs next.
  while (!hooks.empty()) {
    HookEntry head = hooks.back();
    hooks.pop_back();
    head.hook(head.data);
  }
  internal::restoreTerminal();
}

sigset_t internal::endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : endingSignalList()) sigaddset(&set, s);
  return set;
}

void internal::catchEndingSignals() {
  if (signalPlan.decided) return;
  std::vector<int> signals = endingSignalList();
  sigemptyset(&signalPlan.ending);
  for (int s : signals) {
    struct sigaction start;
    if (sigaction(s, nullptr, &start) != 0) continue;
    if ((start.sa_flags & SA_SIGINFO) || start.sa_handler != SIG_DFL) continue;
    signalPlan.caught[s] = true;
    sigaddset(&signalPlan.ending, s);
  }
  for (int s : signals) {
    if (!signalPlan.caught[s]) continue;
    // A write to a closed pipe is reported by the write itself.
    setHandler(s, s == SIGPIPE ? SIG_IGN : endOnSignal);
  }
  signalPlan.decided = true;
}

void internal::failWritesPastTheSizeLimit() {
  catchEndingSignals();
  if (signalPlan.caught[SIGXFSZ]) setHandler(SIGXFSZ, SIG_IGN);
}

void internal::endOnBrokenPipe() {
  catchEndingSignals();
  if (signalPlan.caught[SIGPIPE]) setHandler(SIGPIPE, endOnSignal);
}

void internal::resetExitHooks() {
  hooks.clear();
  hooksRan = false;
}

int internal::exitHookCount() { return static_cast<int>(hooks.size()); }

void endProcess(int exitCode) {
  runExitHooks();
  std::fflush(nullptr);
  std::exit(exitCode);
}

}  // namespace platform
