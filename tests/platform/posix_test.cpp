#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/virtual_control.h"
#include "tests/support/support.h"

namespace {

using platform::EntryKind;

class PosixPlatform : public testing::Test {
 protected:
  void SetUp() override { platform::virt::reset(); }
};

TEST_F(PosixPlatform, FindEntryIgnoresAsciiCasePrefersExactThenByteOrder) {
  ContestDir dir;
  for (const char* name : {"fdcw26.ALL", "Fdcw26.all", "FDCW26.ALL", "bzk.exe",
                           "über.txt", "FD.CTY.bak"}) {
    writeFile(name, "x");
  }
  struct Case {
    const char* asked;
    const char* found;
  };
  const Case cases[] = {
      {"fdcw26.ALL", "fdcw26.ALL"},  // exact spelling wins
      {"Fdcw26.all", "Fdcw26.all"},
      {"FDCW26.ALL", "FDCW26.ALL"},
      {"fdcw26.all", "FDCW26.ALL"},  // no exact one: first in byte order
      {"FdCw26.AlL", "FDCW26.ALL"},
      {"BZK.EXE", "bzk.exe"},
      {"üBER.TXT", "über.txt"},
      {"ÜBER.TXT", "ÜBER.TXT"},  // only ASCII letters fold
      {"FD.CTY", "FD.CTY"},      // nothing matches: the name itself
      {"BZK.EX", "BZK.EX"},
      {"bzk.exe ", "bzk.exe "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::findEntry(c.asked), c.found) << c.asked;
  }
}

TEST_F(PosixPlatform, CaseVariantsInAnyDirectory) {
  ContestDir dir;
  std::filesystem::create_directory("sub");
  for (const char* name : {"sub/fdcw26.bin", "sub/FDCW26.BIN", "sub/FDCW26.ALL",
                           "sub/Fdcw26.Bin", "FDCW26.bin"}) {
    writeFile(name, "x");
  }
  using Names = std::vector<std::string>;
  EXPECT_EQ(platform::caseVariants("sub", "FDCW26.BIN"),
            (Names{"FDCW26.BIN", "Fdcw26.Bin", "fdcw26.bin"}));
  EXPECT_EQ(platform::caseVariants(dir.path + "/sub", "fdcw26.all"),
            Names{"FDCW26.ALL"});
  EXPECT_EQ(platform::caseVariants(".", "FDCW26.BIN"), Names{"FDCW26.bin"});
  EXPECT_TRUE(platform::caseVariants("sub", "FDCW26.RES").empty());
  EXPECT_TRUE(platform::caseVariants("missing", "FDCW26.BIN").empty());
}

TEST_F(PosixPlatform, DirectoryEntriesNameEveryEntry) {
  ContestDir dir;
  std::filesystem::create_directory("sub");
  std::filesystem::create_directory("sub/inner");
  writeFile("sub/A.TXT", "x");
  writeFile("sub/inner/HIDDEN", "x");
  std::vector<std::string> names;
  ASSERT_TRUE(platform::directoryEntries("sub", names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "A.TXT", "inner"}));
  // A directory that cannot be read leaves the names as they were.
  EXPECT_FALSE(platform::directoryEntries("missing", names));
  EXPECT_FALSE(platform::directoryEntries("sub/A.TXT", names));
  EXPECT_EQ(names.size(), 4u);
}

TEST_F(PosixPlatform, OpenRegularFileRefusesAllElseAtOnce) {
  ContestDir dir;
  writeFile("FILE", "twelve bytes");
  std::filesystem::create_symlink("FILE", "LINK");
  std::filesystem::create_directory("DIR");
  ASSERT_EQ(mkfifo("FIFO", 0600), 0);  // no writer: an open would wait
  std::filesystem::create_symlink("FIFO", "FIFOLINK");
  std::filesystem::create_symlink("NOWHERE", "DANGLING");
  struct Case {
    const char* path;
    int error;  // 0: opened
  } cases[] = {
      {"FILE", 0},    {"LINK", 0},     {"MISSING", 2},
      {"NO/FILE", 3}, {"DANGLING", 2}, {"DIR", 5},
      {"FIFO", 5},    {"FIFOLINK", 5}, {"/dev/null", 5},
  };
  for (const Case& c : cases) {
    int error = -1;
    std::FILE* file = platform::openRegularFile(c.path, error);
    if (c.error == 0) {
      ASSERT_NE(file, nullptr) << c.path;
      char text[16] = {};
      EXPECT_EQ(std::fread(text, 1, sizeof text, file), 12u) << c.path;
      std::fclose(file);
    } else {
      EXPECT_EQ(file, nullptr) << c.path;
      EXPECT_EQ(error, c.error) << c.path;
    }
  }
}

// Also where the file says nothing of its size (/proc) or is larger than a
// read takes at once; the failures come as values, a FIFO at once.
TEST_F(PosixPlatform, ReadRegularFileReadsWholeOrTellsWhy) {
  ContestDir dir;
  std::string large(200000, 'x');
  large[199999] = 'y';
  writeFile("FILE", "twelve bytes");
  writeFile("EMPTY", "");
  writeFile("LARGE", large);
  std::filesystem::create_symlink("FILE", "LINK");
  std::filesystem::create_directory("DIR");
  ASSERT_EQ(mkfifo("FIFO", 0600), 0);
  struct Case {
    const char* path;
    const char* bytes;  // null: the read fails
    int error;
    bool notRegular;
    bool opened;
    const char* message;  // readWholeFile's
  } cases[] = {
      {"FILE", "twelve bytes", 0, false, false, ""},
      {"LINK", "twelve bytes", 0, false, false, ""},
      {"EMPTY", "", 0, false, false, ""},
      {"MISSING", nullptr, ENOENT, false, false,
       "MISSING: No such file or directory"},
      {"FILE/X", nullptr, ENOTDIR, false, false, "FILE/X: Not a directory"},
      {"DIR", nullptr, 0, true, false, "DIR: not a file"},
      {"FIFO", nullptr, 0, true, false, "FIFO: not a file"},
      {"/dev/null", nullptr, 0, true, false, "/dev/null: not a file"},
  };
  for (const Case& c : cases) {
    platform::FileBytes bytes;
    platform::ReadFailure failure{-1, true, true};
    bool read = platform::readRegularFile(c.path, bytes, failure);
    EXPECT_EQ(read, c.bytes != nullptr) << c.path;
    EXPECT_EQ(failure.error, c.error) << c.path;
    EXPECT_EQ(failure.notRegular, c.notRegular) << c.path;
    EXPECT_EQ(failure.opened, c.opened) << c.path;
    if (c.bytes != nullptr) {
      EXPECT_EQ(std::string(bytes.data.get(), bytes.size), c.bytes) << c.path;
    }
    std::string text = "before", error;
    EXPECT_EQ(platform::readWholeFile(c.path, text, error), read) << c.path;
    EXPECT_EQ(error, c.message) << c.path;
    EXPECT_EQ(text, c.bytes != nullptr ? c.bytes : "before") << c.path;
    // The view of a file checks and fails as the reads do.
    platform::FileView view;
    platform::ReadFailure viewFailure{-1, true, true};
    EXPECT_EQ(platform::viewRegularFile(c.path, view, viewFailure), read)
        << c.path;
    EXPECT_EQ(viewFailure.error, c.error) << c.path;
    EXPECT_EQ(viewFailure.notRegular, c.notRegular) << c.path;
    if (c.bytes != nullptr) {
      EXPECT_EQ(view.bytes, c.bytes) << c.path;
    }
    error.clear();
    EXPECT_EQ(platform::viewWholeFile(c.path, view, error), read) << c.path;
    EXPECT_EQ(error, c.message) << c.path;
  }

  platform::FileBytes bytes;
  platform::ReadFailure failure;
  ASSERT_TRUE(platform::readRegularFile("LARGE", bytes, failure));
  EXPECT_EQ(std::string(bytes.data.get(), bytes.size), large);
  // A large file is mapped: its bytes stay while a copy of the view does,
  // and the limit refuses it by its size.
  platform::FileView kept;
  {
    platform::FileView view;
    ASSERT_TRUE(platform::viewRegularFile("LARGE", view, failure));
    kept = view;
  }
  EXPECT_EQ(kept.bytes, large);
  platform::FileView refused;
  std::string tooLarge;
  EXPECT_FALSE(platform::viewWholeFile("LARGE", refused, tooLarge, 1 << 16));
  EXPECT_EQ(tooLarge, "LARGE: too large (over 64 KiB)");
  if (std::filesystem::exists("/proc/self/status")) {
    ASSERT_TRUE(platform::readRegularFile("/proc/self/status", bytes, failure));
    EXPECT_EQ(std::string(bytes.data.get(), 5), "Name:");
    platform::FileView view;
    ASSERT_TRUE(platform::viewRegularFile("/proc/self/status", view, failure));
    EXPECT_EQ(view.bytes.substr(0, 5), "Name:");
  }
  // Reading /proc/self/mem from its start fails after the open.
  if (std::filesystem::is_regular_file("/proc/self/mem")) {
    EXPECT_FALSE(platform::readRegularFile("/proc/self/mem", bytes, failure));
    EXPECT_EQ(failure.error, EIO);
    EXPECT_FALSE(failure.notRegular);
    EXPECT_TRUE(failure.opened);
  }
}

TEST_F(PosixPlatform, EntryKindFollowsLinks) {
  ContestDir dir;
  writeFile("FDCW26.BIN", "data");
  ASSERT_EQ(mkdir("sub", 0755), 0);
  ASSERT_EQ(symlink("FDCW26.BIN", "link-to-file"), 0);
  ASSERT_EQ(symlink("sub", "link-to-dir"), 0);
  ASSERT_EQ(symlink("gone", "dangling"), 0);
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  struct Case {
    const char* path;
    EntryKind kind;
  };
  const Case cases[] = {
      {"FDCW26.BIN", EntryKind::file},   {"sub", EntryKind::directory},
      {"link-to-file", EntryKind::file}, {"link-to-dir", EntryKind::directory},
      {"dangling", EntryKind::missing},  {"absent", EntryKind::missing},
      {"pipe", EntryKind::other},        {"FDCW26.BIN/x", EntryKind::missing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::entryKind(c.path), c.kind) << c.path;
  }
}

TEST_F(PosixPlatform, EnvironmentGivesTheValueOrEmpty) {
  setenv("TAVO_PLATFORM_TEST", "C:\\COMMAND.COM", 1);
  EXPECT_EQ(platform::environment("TAVO_PLATFORM_TEST"), "C:\\COMMAND.COM");
  unsetenv("TAVO_PLATFORM_TEST");
  EXPECT_EQ(platform::environment("TAVO_PLATFORM_TEST"), "");
}

TEST_F(PosixPlatform, RunProgramWaitsForTheEndAndSilencesItsOutput) {
  ContestDir dir;
  // Our own standard output and error go to a file while the program runs,
  // so that anything it printed there would show.
  int savedOut = dup(1), savedErr = dup(2);
  int capture = open("captured", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(capture, 0);
  dup2(capture, 1);
  dup2(capture, 2);
  auto start = std::chrono::steady_clock::now();
  platform::runProgram(
      "/bin/sh",
      {"-c", "echo out; echo err >&2; sleep 0.2; echo done > marker", "x y"});
  auto elapsed = std::chrono::steady_clock::now() - start;
  dup2(savedOut, 1);
  dup2(savedErr, 2);
  close(capture);
  close(savedOut);
  close(savedErr);

  expectFileHolds("marker", "done\n");  // it ended before we returned
  EXPECT_GE(elapsed, std::chrono::milliseconds(200));
  expectFileHolds("captured", "");
}

TEST_F(PosixPlatform, RunProgramPassesPathAsArgvZeroAndTheArgumentsAsGiven) {
  ContestDir dir;
  // The shell writes its own argument vector, NUL-separated.
  const std::string script = "cat /proc/$$/cmdline > argv";
  platform::runProgram("/bin/sh", {"-c", script, "FD CW26", ""});
  expectFileHolds("argv", std::string("/bin/sh\0-c\0", 11) + script +
                              std::string("\0FD CW26\0\0", 10));
}

TEST_F(PosixPlatform, RunProgramOfAMissingOrUnstartableFileReturns) {
  ContestDir dir;
  writeFile("BZK.EXE", "not a program");
  platform::runProgram("./BZK.EXE", {"FDCW26"});
  platform::runProgram("./ABSENT.EXE", {});
  EXPECT_EQ(platform::virt::programsRun().size(), 2u);
}

TEST_F(PosixPlatform, RemoveFileRemovesAndIgnoresFailures) {
  ContestDir dir;
  writeFile("FDCW26.RES", "x");
  platform::removeFile("FDCW26.RES");
  EXPECT_EQ(platform::entryKind("FDCW26.RES"), EntryKind::missing);
  platform::removeFile("FDCW26.RES");
  platform::removeFile("no/such/dir/file");
}

// The names in the current directory and what each holds ("dir" for a
// directory, "-> target" for a link).
std::map<std::string, std::string> entries() {
  std::map<std::string, std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    std::string name = e.path().filename().string();
    if (e.is_symlink()) {
      found[name] = "-> " + std::filesystem::read_symlink(e.path()).string();
    } else {
      found[name] = e.is_directory() ? "dir" : readFile(name);
    }
  }
  return found;
}

// A file written whole takes its new bytes at once; a write that fails
// (here at a file size limit, as on a full disk) leaves the earlier file as
// it was and no temporary file.
TEST_F(PosixPlatform, WriteWholeFileReplacesAllOrNothing) {
  ContestDir dir;
  EXPECT_EQ(platform::writeWholeFile("new", "first\r\n"), "");
  writeFile("old", "old bytes");
  EXPECT_EQ(platform::writeWholeFile("old", std::string(100, 'x')), "");
  EXPECT_EQ(entries(),
            (std::map<std::string, std::string>{
                {"new", "first\r\n"}, {"old", std::string(100, 'x')}}));

  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = {50, saved.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string why = platform::writeWholeFile("old", std::string(200, 'y'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(why, std::strerror(EFBIG));
  EXPECT_EQ(entries(),
            (std::map<std::string, std::string>{
                {"new", "first\r\n"}, {"old", std::string(100, 'x')}}));
  EXPECT_EQ(platform::writeWholeFile("no/such/dir", "x"),
            std::strerror(ENOENT));
}

const std::vector<std::string> kNew = {"new.a", "new.b", "new.c"};
const std::vector<std::string> kNames = {"A", "B", "C"};

TEST_F(PosixPlatform, RenameAllGivesEveryNameItsNewFile) {
  ContestDir dir;
  for (const std::string& name : kNew) writeFile(name, "new " + name);
  writeFile("A", "old A");
  writeFile("outside", "outside");
  ASSERT_EQ(symlink("outside", "B"), 0);  // the link goes, not its target
  EXPECT_EQ(platform::renameAll(kNew, kNames), -1);
  EXPECT_EQ(entries(),
            (std::map<std::string, std::string>{{"A", "new new.a"},
                                                {"B", "new new.b"},
                                                {"C", "new new.c"},
                                                {"outside", "outside"}}));
}

// A rename that fails after others gives every name back what it held: the
// set never ends half renamed.
TEST_F(PosixPlatform, RenameAllFailingPartwayUndoesTheRenamesBeforeIt) {
  const struct {
    const char* what;
    bool newC;  // new.c exists
    bool dirC;  // C is a directory with a file in it
    int error;
  } cases[] = {
      {"a directory in the last name", true, true, EISDIR},
      {"the last new file missing", false, false, ENOENT},
  };
  for (const auto& c : cases) {
    ContestDir dir;
    writeFile("new.a", "new A");
    writeFile("new.b", "new B");
    if (c.newC) writeFile("new.c", "new C");
    writeFile("A", "old A");  // B is a new name
    std::map<std::string, std::string> before = entries();
    if (c.dirC) {
      ASSERT_EQ(mkdir("C", 0755), 0);
      writeFile("C/inside", "x");
      before["C"] = "dir";
    }
    errno = 0;
    EXPECT_EQ(platform::renameAll(kNew, kNames), 2) << c.what;
    EXPECT_EQ(errno, c.error) << c.what;
    EXPECT_EQ(entries(), before) << c.what;
    if (c.dirC) {
      SCOPED_TRACE(c.what);
      expectFileHolds("C/inside", "x");
    }
  }
}

void say(void* text) { fputs(static_cast<const char*>(text), stderr); }

void sayAndAddAnother(void* text) {
  say(text);
  static char late[] = "late,";
  platform::addExitHook(say, late);
}

TEST_F(PosixPlatform, ExitHooksRunOnceFromTheHead) {
  static char first[] = "first,", second[] = "second,", third[] = "third,";
  platform::addExitHook(say, first);
  platform::addExitHook(say, second);
  platform::addExitHook(say, third);
  EXPECT_EXIT(
      {
        platform::runExitHooks();
        platform::runExitHooks();
        fputs("end", stderr);
        platform::endProcess(7);
      },
      testing::ExitedWithCode(7), "^third,second,first,end$");
}

TEST_F(PosixPlatform, AHookAddedWhileTheChainRunsRunsNext) {
  static char first[] = "first,", second[] = "second,";
  platform::addExitHook(say, first);
  platform::addExitHook(sayAndAddAnother, second);
  EXPECT_EXIT(platform::endProcess(0), testing::ExitedWithCode(0),
              "^second,late,first,$");
}

TEST_F(PosixPlatform, EndProcessFlushesStandardOutput) {
  EXPECT_EXIT(
      {
        // Standard output goes to stderr here, where the death test looks.
        dup2(2, 1);
        fputs("buffered", stdout);
        platform::endProcess(2);
      },
      testing::ExitedWithCode(2), "^buffered$");
}

void raiseTerm(void* text) {
  say(text);
  raise(SIGTERM);  // held back until the chain has run
}

// The ending signals as the real console catches them: each case starts
// from the program's start (a death test is a fresh child), sets up what it
// needs and then meets a signal; the hooks' words on standard error and how
// the process ended tell whether the chain ran and the signal was honoured.
TEST_F(PosixPlatform, EndingSignalsRunTheHookChainOnceThenEndTheProcess) {
  static char hook[] = "hook,";
  struct Case {
    const char* name;
    int ignoredAtStart;  // signal set to SIG_IGN before the catching, or 0
    bool pipeEnds;       // the full-screen console's SIGPIPE
    int raised;          // the signal met
    int endsBy;          // the signal that ends the process, 0: exit code 3
    const char* written;
  };
  const Case cases[] = {
      {"SIGQUIT", 0, false, SIGQUIT, SIGQUIT, "^hook,$"},
      {"SIGINT", 0, false, SIGINT, SIGINT, "^hook,$"},
      {"SIGHUP", 0, false, SIGHUP, SIGHUP, "^hook,$"},
      {"SIGUSR1", 0, false, SIGUSR1, SIGUSR1, "^hook,$"},
      {"SIGUSR2", 0, false, SIGUSR2, SIGUSR2, "^hook,$"},
      {"SIGALRM", 0, false, SIGALRM, SIGALRM, "^hook,$"},
      {"SIGXCPU", 0, false, SIGXCPU, SIGXCPU, "^hook,$"},
      {"SIGXFSZ", 0, false, SIGXFSZ, SIGXFSZ, "^hook,$"},
      {"a real-time signal", 0, false, SIGRTMIN + 1, SIGRTMIN + 1, "^hook,$"},
      {"SIGXFSZ ignored at start stays ignored", SIGXFSZ, false, SIGXFSZ, 0,
       "^end,hook,$"},
      {"SIGTERM ignored at start stays ignored", SIGTERM, false, SIGTERM, 0,
       "^end,hook,$"},
      {"SIGPIPE is ignored in plain mode", 0, false, SIGPIPE, 0, "^end,hook,$"},
      {"SIGPIPE ends the full-screen console", 0, true, SIGPIPE, SIGPIPE,
       "^hook,$"},
  };
  for (const Case& c : cases) {
    auto meet = [&c] {
      rlimit noCore = {0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      if (c.ignoredAtStart != 0) signal(c.ignoredAtStart, SIG_IGN);
      platform::internal::catchEndingSignals();
      if (c.pipeEnds) platform::internal::endOnBrokenPipe();
      platform::addExitHook(say, hook);
      raise(c.raised);
      fputs("end,", stderr);
      platform::endProcess(3);
    };
    if (c.endsBy != 0) {
      EXPECT_EXIT(meet(), testing::KilledBySignal(c.endsBy), c.written)
          << c.name;
    } else {
      EXPECT_EXIT(meet(), testing::ExitedWithCode(3), c.written) << c.name;
    }
  }
}

TEST_F(PosixPlatform, ASignalWhileTheChainRunsEndsTheProcessAfterIt) {
  static char first[] = "first,", second[] = "second,";
  EXPECT_EXIT(
      {
        platform::internal::catchEndingSignals();
        platform::addExitHook(say, first);
        platform::addExitHook(raiseTerm, second);
        platform::endProcess(0);
      },
      testing::KilledBySignal(SIGTERM), "^second,first,$");
}

TEST_F(PosixPlatform, AWriteToAClosedPipeFailsInsteadOfEndingTheProcess) {
  EXPECT_EXIT(
      {
        platform::internal::catchEndingSignals();
        int ends[2];
        if (pipe(ends) != 0) _exit(1);
        close(ends[0]);
        bool failed = write(ends[1], "x", 1) < 0 && errno == EPIPE;
        fputs(failed ? "EPIPE" : "written", stderr);
        _exit(4);
      },
      testing::ExitedWithCode(4), "^EPIPE$");
}

}  // namespace

// Texts for standard error: as they are where the locale is UTF-8, else
// each letter the locale lacks without its dots or accent.
TEST(LocaleText, FollowsTheLocalesCharacterSet) {
  const char* saved = std::getenv("LC_ALL");
  std::string before = saved == nullptr ? "" : saved;
  const struct {
    const char* locale;
    const char* text;
    const char* shown;
  } cases[] = {
      {"C.UTF-8", "Das Datum wählt, heißen, Ü", "Das Datum wählt, heißen, Ü"},
      {"C", "Das Datum wählt, heißen, Ü", "Das Datum wahlt, heissen, U"},
      {"C", "€ 5", "? 5"},
      {"C",
       "a\xFF\xC3"
       "b",
       "a\xFF\xC3"
       "b"},  // no UTF-8: left as it is
      {"C.UTF-8",
       "a\xFF\xC3"
       "b",
       "a\xFF\xC3"
       "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + ": " + c.text);
    setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(platform::localeText(c.text), c.shown);
  }
  if (saved == nullptr) {
    unsetenv("LC_ALL");
  } else {
    setenv("LC_ALL", before.c_str(), 1);
  }
}
