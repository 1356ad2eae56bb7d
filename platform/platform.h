// The PC platform the system was made for, as free functions. Three
// implementations exist and the linker picks one: platform/terminal.cpp (a
// real terminal through curses, or plain text when standard input or output
// is no terminal or the terminal cannot place its cursor), platform/batch.cpp
// (no console shown, for the tools that only read and write files) and
// platform/virtual.cpp (for tests, controlled through
// platform/virtual_control.h). The console's text page with its cursor and
// attribute (platform/console.cpp), files and directories (files.cpp), the
// environment and the start of a program (programs.cpp), the directory lock
// (locks.cpp) and the exit-hook chain (signals.cpp) are shared by all, and
// so is the fatal stop of a failed file or device operation
// (platform/fatal.h). The terminal and the batch platform, both of a real
// process, also share the answers of the PC hardware, the clock's dates and
// the pauses (platform/host.cpp) and the catching of the ending signals; the
// virtual platform takes these from its test.
//
// Columns and rows count from 1. Anything outside the 80 by 25 text page is
// clipped: nothing outside the page is ever touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_view.h"

namespace platform {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kPageBytes = kColumns * kRows * 2;

// ---- Console -------------------------------------------------------------

/// Puts the console cursor at a cell.
void gotoXY(int column, int row);
int cursorColumn();
int cursorRow();
/// The attribute (background * 16 + foreground) of later console writes.
void setTextAttr(uint8_t attribute);
uint8_t textAttr();
/// Writes one code page 437 byte at the cursor with the current attribute
/// and advances the cursor (to the next row after column 80). Code 7 rings
/// the bell and writes no cell; 13 and 10 move the cursor as on the PC.
void writeChar(uint8_t c);
/// Waits for one key: ordinary keys give their code, extended keys a 0 and
/// then, on the next call, their scan code.
uint8_t readKey();
/// Fills the page with blanks in the current attribute; cursor to 1,1.
void clearScreen();
/// Pauses for ms milliseconds.
void delayMs(int ms);

// ---- Text page and video BIOS ------------------------------------------

/// The 4000 bytes of the text page: character and attribute of each cell,
/// row by row.
uint8_t* textPage();
/// The BIOS video-mode byte (3 for colour text, 7 for monochrome).
uint8_t videoMode();
/// Cursor shape as start scan line * 256 + end scan line.
uint16_t cursorShape();
void setCursorShape(uint8_t startLine, uint8_t endLine);
/// True on a CGA adapter in colour text mode, where the page may only be
/// touched during a retrace.
bool snowCheck();
/// The CGA status register (port 3DAh): bit 0 display disabled (retrace),
/// bit 3 vertical retrace.
uint8_t readCgaStatus();
void disableInterrupts();
void enableInterrupts();

// ---- Printer -------------------------------------------------------------

/// Writes bytes to the printer LPT1. A failure is a failed device operation
/// and ends the process (run-time error 160).
void printerWrite(std::string_view bytes);

// ---- System date ---------------------------------------------------------

struct SystemDate {
  int day;    ///< 1 to 31, 0 when the platform has no date
  int month;  ///< 1 to 12, 0 when the platform has no date
  int year;   ///< full year, such as 2026
};
/// Today in local time, as the PC's clock keeps it.
SystemDate systemDate();
/// From now on systemDate gives that day instead of the clock's.
void setSystemDate(SystemDate date);
/// Today in UTC, by the clock; setSystemDate leaves it as it is.
SystemDate utcDate();

// ---- Files, directory, environment ----------------------------------------

/// What a directory entry is.
enum class EntryKind { missing, file, directory, other };

/// The entry of the current directory that matches name without regard to
/// ASCII case: the exact spelling wins, otherwise the first match in byte
/// order. Gives name itself when nothing matches.
std::string findEntry(std::string_view name);
/// Every entry of directory dir ("." for the current one) whose name
/// matches name without regard to ASCII case, in byte order; none where the
/// directory cannot be read.
std::vector<std::string> caseVariants(const std::string& dir,
                                      std::string_view name);
/// The names of the entries of directory dir, "." and ".." included, in the
/// directory's own order. False, with names left as they were, when the
/// directory cannot be read.
bool directoryEntries(const std::string& dir, std::vector<std::string>& names);
/// Opens path for reading when it is a regular file or a link to one; the
/// open never waits, so a FIFO or a device in a file's place is refused at
/// once. Gives the stream, or null with error set to the run-time error
/// number of the failure (platform/fatal.h): 5 for an entry that is no
/// regular file.
std::FILE* openRegularFile(const std::string& path, int& error);

/// The bytes of a file read whole.
struct FileBytes {
  std::unique_ptr<char[]> data;  ///< the bytes; null before a read
  std::size_t size = 0;          ///< how many there are
};

/// Why a whole file could not be read.
struct ReadFailure {
  int error = 0;            ///< errno of the failed call; 0 when none failed
  bool notRegular = false;  ///< the entry is no regular file (nor a link to
                            ///< one), or its kind could not be told
  bool opened = false;      ///< it failed after the open: a read or the close
  bool tooLarge = false;    ///< it holds more bytes than the limit
};

/// Reads the regular file path (or the one a link leads to) whole into
/// bytes, as openRegularFile opens it: a FIFO or a device is refused without
/// waiting for it. A file of more than limit bytes is refused by its size
/// before a byte is read, and one that grows past limit while it is read as
/// soon as it does, so a huge (even sparse) file costs neither its memory
/// nor its reading time. False, with failure telling why and bytes left as
/// they were, when it cannot.
bool readRegularFile(const std::string& path, FileBytes& bytes,
                     ReadFailure& failure, std::size_t limit = SIZE_MAX);

/// A file's bytes and what keeps them (common/file_view.h).
using ::FileView;
using ::viewOfText;

/// The regular file path whole, with readRegularFile's checks, limit and
/// failures. A large file is mapped rather than read where the system can,
/// so its bytes take no memory of their own. As with any mapped file, a
/// file cut short by another program while it is mapped ends the process
/// by SIGBUS when a byte past its new end is read.
bool viewRegularFile(const std::string& path, FileView& view,
                     ReadFailure& failure, std::size_t limit = SIZE_MAX);

/// What the entry is; a link counts as what it points to.
EntryKind entryKind(const std::string& path);
/// When path (its links followed) last changed, in nanoseconds since
/// 1970; INT64_MIN where it cannot be told.
int64_t modifiedTime(const std::string& path);
/// True when standard error goes to a terminal, where a progress line may
/// stand.
bool standardErrorIsTerminal();
/// True when a and b name one existing file (links followed).
bool sameFile(const std::string& a, const std::string& b);
/// True when path, its links followed as writeWholeFile follows them, names
/// the entry name of the directory dir ("" for the current one), whether or
/// not that entry exists yet: the last part of the path is name and the
/// directory it stands in is dir itself (device and inode).
bool leadsToEntry(const std::string& path, const std::string& dir,
                  std::string_view name);
/// Makes the directory path (its parent must exist); a directory that is
/// there already, made by another run a moment before, is no failure.
/// False, with error the system's text ("No such file or directory"), when
/// it cannot.
bool makeDirectory(const std::string& path, std::string& error);
/// Flushes the file or directory path to the disk (fsync); 0, or the errno
/// value of the failure. A link is not followed.
int flushToDisk(const std::string& path);

/// The value of an environment variable, empty when unset.
std::string environment(const char* name);

/// The directory that holds the running program's own file (links
/// resolved), without a slash at its end; "" where the system cannot tell.
std::string programDirectory();

/// A UTF-8 text as the user's locale (LANG, LC_ALL, LC_CTYPE) shows it: in
/// the locale's character set, a letter that the set lacks without its
/// accent or dots (ä as a, ß as ss) and any other such character as "?".
/// Bytes that are no UTF-8 stay as they are.
std::string localeText(std::string_view utf8);

/// Removes a file; a failure is not reported.
void removeFile(const std::string& path);

/// What the entry path itself is: a link is not followed and counts as
/// other.
EntryKind entryKindNoFollow(const std::string& path);

/// Creates path as a new file and opens it for writing; never a file that a
/// link leads to. 0, with file open, or the errno value of the failure
/// (EEXIST when anything has that name already).
int createNewFile(const std::string& path, std::FILE*& file);

/// Makes dir the current directory. "" on success, else the system's
/// reason.
std::string changeDirectory(const std::string& dir);

/// Takes an exclusive lock on the directory dir itself, held until
/// unlockDirectory, the next call or the end of the process; no file is made
/// for it. False when another process (or another open of it) holds it; true
/// also where the directory cannot be opened to lock it.
bool lockDirectory(const std::string& dir);
/// Gives up the lock that lockDirectory took, if any.
void unlockDirectory();

/// Renames from[i] to to[i] in turn, all or none, with the ending signals
/// held back until it is done, so that the end-of-run hooks never find the
/// set half renamed. A to[i] that is a directory fails. Gives -1 when every
/// rename is done, and then no from[i] is left. Else the index of the first
/// rename that failed (errno tells why), after the renames before it were
/// undone: every to[i] holds what it held before and every from[i] that
/// existed is there again. (Where the file system cannot exchange two names,
/// a replaced to[i] before the failure keeps its new file.)
int renameAll(const std::vector<std::string>& from,
              const std::vector<std::string>& to);

/// Writes bytes as the whole of the file path: to a temporary file beside it
/// (PATH.XXXXXX) that is flushed to the disk and then renamed to path, the
/// directory flushed after it, so that a failure leaves no partial file and
/// the earlier file stays as it was. A replaced file's permission bits go
/// over to the new one; a new file gets those the umask leaves of 0666.
/// While the temporary file is there, an end-of-run hook removes it at an
/// end of the process by a signal. Where path is a symbolic link, or a
/// chain of them, the file it leads to is written (the temporary file beside
/// that one; a link to a file yet to be made makes it) and the links stay.
/// An existing output that is no regular file (a device, a FIFO, a directory,
/// a socket) is never replaced. Gives "" on success; else the reason, with
/// nothing left behind: "not a regular file", "it leads to TARGET, not a
/// regular file", or the system's text ("Too many levels of symbolic links"
/// for a loop of links).
std::string writeWholeFile(const std::string& path, std::string_view bytes);

/// readRegularFile into a string, its failure told as a message: "PATH: "
/// and the system's text ("LOG: No such file or directory"),
/// "PATH: not a file" for an entry that is no regular file, or
/// "PATH: too large (over 16 MiB)" for one of more than limit bytes.
bool readWholeFile(const std::string& path, std::string& bytes,
                   std::string& error, std::size_t limit = SIZE_MAX);

/// viewRegularFile, its failure told as readWholeFile tells it.
bool viewWholeFile(const std::string& path, FileView& view, std::string& error,
                   std::size_t limit = SIZE_MAX);

// ---- Programs --------------------------------------------------------------

/// Starts the program at path with the given arguments, directly (no shell),
/// standard output and error to the null device, in the current directory,
/// and waits for it to end. How it ended is not reported. Each implementation
/// defines it (the terminal brings the screen up to date first, the virtual
/// platform records the call); all three start the program through
/// platform/programs.cpp.
void runProgram(const std::string& path, const std::vector<std::string>& args);
/// Ends the program that runProgram started, while it runs (it gets SIGKILL
/// and is waited for); nothing otherwise. Safe in an end-of-run hook.
void endRunningProgram();

// ---- Process end ---------------------------------------------------------

// The chain of end-of-run hooks runs once per process, from its head, and
// then the terminal is given back as the program found it. It runs
//  - at endProcess, that is at every orderly end;
//  - before the message of a failed file or device operation;
//  - with the terminal (platform/terminal.cpp, full-screen and plain mode
//    alike) and the batch platform (platform/batch.cpp), from the first hook
//    on (the terminal also from the console's first use), when a signal
//    arrives that ends the process and that was at its default at program
//    start: SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
//    SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT and the
//    real-time signals, and SIGPIPE in full-screen mode. The process then
//    ends as that signal ends it. In plain mode and on the batch platform a
//    SIGPIPE is ignored, so a write to a closed pipe fails as a write (the
//    console's is run-time error 160); on the batch platform SIGXFSZ too,
//    so a write past the file-size limit fails as a write (EFBIG). Signals of a
//    fault of the program itself (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT,
//    SIGTRAP, SIGSYS) are not caught. The virtual platform leaves every signal
//    at its default.
// A hook may thus run inside a signal handler, at any point of the run: it
// does only what is safe there (unlink, kill, waitpid, close, write and the
// like on data it owns), takes no lock and never waits for input. While the
// chain runs or changes, those signals are held back.

using ExitHook = void (*)(void* data);
/// Puts a hook at the head of the chain of end-of-run hooks; at the end of
/// the process the chain runs from its head, each hook then handing over to
/// the one it displaced. On the terminal and the batch platform, the first
/// hook also sets up the catching of the ending signals.
void addExitHook(ExitHook hook, void* data);
/// Takes the hook added last with that data off the chain, for data that
/// ends before the process does; nothing when it is not there.
void removeExitHook(ExitHook hook, void* data);
/// Runs the hook chain once, from the head (later calls do nothing), then
/// gives the terminal back where the platform took it. Called by endProcess,
/// before fatal messages and on the ending signals.
void runExitHooks();
/// Runs the hook chain (if not run yet) and ends the process.
[[noreturn]] void endProcess(int exitCode);

}  // namespace platform
