// The real tavo in plain mode (standard input from /dev/null, the date set
// by libfaketime) against what can leave wrong sheets that look right: a
// second run started at the same time, case variants of the binary log,
// signals in the middle of a run, a hostile converter. The directory holds
// either the earlier complete set of sheets or the new one, never a mix, a
// temporary file or a converter output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

const char* const kSheets[] = {"FDCW26.10", "FDCW26.15", "FDCW26.20",
                               "FDCW26.40", "FDCW26.80", "FDCW26.160",
                               "FDCW26.SUM"};

// A tavo started in a directory, its output going to files beside it.
struct Started {
  pid_t pid = -1;
  std::string out;  ///< file of standard output
  std::string err;  ///< file of standard error
};

// What a started run left.
struct Ended {
  int exitCode = -1;  ///< exit status, -1 when a signal ended it
  int signal = 0;     ///< the signal that ended it, 0 when it exited
  std::string out;
  std::string err;
};

class RealTavo : public testing::Test {
 protected:
  void SetUp() override {
    library = fakeTimeLibrary();
    if (library.empty()) GTEST_SKIP() << "faketime is not installed";
    if (!fs::exists(builtProgram("BZK.EXE"))) {
      GTEST_SKIP() << "the converter is not built";
    }
    fs::create_directory("contest");
    fs::current_path("contest");
    copyFixture("small_run");
    copyConverter();
    fs::current_path(dir.path);
  }

  // Starts tavo in contest/ on a day of the CW contest of 2026; extra sets
  // more of its environment ("NAME=value"), input is its standard input.
  Started start(const std::vector<std::string>& extra = {},
                const std::string& input = "/dev/null") {
    Started s;
    s.out = dir.path + "/out" + std::to_string(started);
    s.err = dir.path + "/err" + std::to_string(started);
    ++started;
    std::string tavo = builtProgram("tavo");
    std::string contest = dir.path + "/contest";
    s.pid = fork();
    if (s.pid == 0) {
      int in = open(input.c_str(), O_RDONLY);
      int out = open(s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(s.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
          dup2(err, 2) < 0 || chdir(contest.c_str()) != 0)
        _exit(126);
      setenv("LD_PRELOAD", library.c_str(), 1);
      setenv("FAKETIME", "@2026-06-10 12:00:00", 1);
      for (const std::string& e : extra) putenv(strdup(e.c_str()));
      execl(tavo.c_str(), tavo.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return s;
  }

  // Waits for the run's end; a run still going after 30 seconds is killed
  // and fails the test.
  Ended finish(const Started& s) {
    Ended e;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(s.pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(s.pid, SIGKILL);
        waitpid(s.pid, &status, 0);
        ADD_FAILURE() << "tavo did not end within 30 seconds";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) e.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
    e.out = readFile(s.out);
    e.err = readFile(s.err);
    return e;
  }

  // True when the contest directory holds the seven sheets of directory
  // other (a path from the test's directory), byte for byte.
  bool holdsSheetsOf(const std::string& other) {
    for (const char* sheet : kSheets) {
      std::string held = contestFile(sheet);
      if (held.empty() && !fs::exists("contest/" + std::string(sheet)))
        return false;
      if (held != readFile(dir.path + "/" + other + "/" + sheet)) return false;
    }
    return true;
  }

  std::string contestFile(const std::string& name) {
    return readFile(dir.path + "/contest/" + name);
  }

  // The contest directory holds the fixture's seven sheets, or (without
  // sheets) none of them, and never a temporary sheet or converter output.
  void expectSheets(bool present) {
    for (const char* sheet : kSheets) {
      if (present) {
        expectSameFile(dir.path + "/contest/" + sheet,
                       dir.path + "/contest/expected/" + sheet);
      } else {
        EXPECT_FALSE(
            fs::exists(fs::symlink_status("contest/" + std::string(sheet))))
            << sheet;
      }
    }
    for (const fs::directory_entry& e : fs::directory_iterator("contest")) {
      std::string name = e.path().filename().string();
      EXPECT_EQ(name.find("tavo-new"), std::string::npos) << name;
      EXPECT_NE(name, "FDCW26.RES");
      EXPECT_NE(name, "FDCW26.res");
    }
  }

  ContestDir dir;
  std::string library;
  int started = 0;
};

// Two runs started together: one does the work, the other stops at once
// with its own status and a message, and leaves no trace on the screen.
TEST_F(RealTavo, TwoRunsStartedTogether) {
  for (int apart : {0, 10, 30}) {
    SCOPED_TRACE("started " + std::to_string(apart) + " ms apart");
    for (const char* sheet : kSheets)
      fs::remove("contest/" + std::string(sheet));
    Started first = start();
    std::this_thread::sleep_for(std::chrono::milliseconds(apart));
    Started second = start();
    Ended a = finish(first);
    Ended b = finish(second);
    const Ended& refused = a.exitCode == 20 ? a : b;
    const Ended& worked = a.exitCode == 20 ? b : a;
    EXPECT_EQ(worked.exitCode, 0) << worked.err;
    EXPECT_EQ(worked.err, "");
    EXPECT_EQ(refused.exitCode, 20);
    EXPECT_EQ(refused.err,
              "TAVO: Ein anderer TAVO-Lauf arbeitet schon in diesem "
              "Verzeichnis\n");
    EXPECT_EQ(refused.out, "");
    expectSheets(true);
  }
}

// A second case variant of the binary log (empty, or leading to a device)
// would be converted instead of the one TAVO checked; TAVO names both and
// stops before anything is written.
TEST_F(RealTavo, CaseVariantsOfTheBinaryLog) {
  const struct {
    const char* what;
    void (*make)();
  } cases[] = {
      {"an empty FDCW26.bin", [] { writeFile("contest/FDCW26.bin", ""); }},
      {"FDCW26.bin leading to /dev/zero",
       [] { fs::create_symlink("/dev/zero", "contest/FDCW26.bin"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    Ended e = finish(start());
    EXPECT_EQ(e.exitCode, 21);
    EXPECT_EQ(e.err,
              "TAVO: FDCW26.BIN und FDCW26.bin gibt es beide; bitte nur eine "
              "behalten\n");
    expectSheets(false);
    fs::remove("contest/FDCW26.bin");
  }
}

// A run ended by a signal anywhere before its end leaves the sheets of the
// earlier good run as they were; its own temporary files and the converter
// output go with it. The run's listing has another callsign, so any sheet
// it wrote would differ.
TEST_F(RealTavo, ARunEndedByASignalLeavesTheEarlierSet) {
  Ended good = finish(start());
  ASSERT_EQ(good.exitCode, 0) << good.err;
  std::string listing = contestFile("FDCW26.ALL");
  listing.replace(listing.find("DL0ABC"), 6, "DL0XYZ");
  writeFile("contest/FDCW26.ALL", listing);
  const struct {
    int signal;
    int afterMs;
  } cases[] = {{SIGTERM, 0},   {SIGTERM, 20},   {SIGTERM, 60}, {SIGTERM, 150},
               {SIGTERM, 400}, {SIGTERM, 1200}, {SIGINT, 100}, {SIGINT, 900},
               {SIGHUP, 300},  {SIGHUP, 1500},  {SIGQUIT, 700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + " after " +
                 std::to_string(c.afterMs) + " ms");
    Started s = start();
    std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));
    kill(s.pid, c.signal);
    Ended e = finish(s);
    EXPECT_EQ(e.signal, c.signal) << "exit " << e.exitCode << e.err;
    expectSheets(true);
  }
}

// Ended while the converter runs, TAVO ends the converter too.
TEST_F(RealTavo, ASignalEndsTheRunningConverter) {
  std::string pidFile = dir.path + "/converter.pid";
  writeFile("contest/BZK.EXE",
            "#!/bin/sh\necho $$ > \"$PID_FILE\"\nexec sleep 60\n");
  fs::permissions("contest/BZK.EXE", fs::perms::owner_all);
  Started s = start({"PID_FILE=" + pidFile});
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (readFile(pidFile).empty() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_t converter = std::atoi(readFile(pidFile).c_str());
  ASSERT_GT(converter, 0);
  kill(s.pid, SIGTERM);
  Ended e = finish(s);
  EXPECT_EQ(e.signal, SIGTERM);
  EXPECT_NE(kill(converter, 0), 0) << "the converter still runs";
  if (kill(converter, 0) == 0) kill(converter, SIGKILL);
  expectSheets(false);
}

// A converter that leaves a FIFO as its output: TAVO does not wait on it;
// run-time error 5 names it, and the FIFO goes.
TEST_F(RealTavo, AFifoAsConverterOutput) {
  writeFile("contest/BZK.EXE", "#!/bin/sh\nmkfifo \"$1.RES\"\n");
  fs::permissions("contest/BZK.EXE", fs::perms::owner_all);
  Ended e = finish(start());
  EXPECT_EQ(e.exitCode, 5);
  EXPECT_EQ(e.err,
            "TAVO: run-time error 5 (file access denied) on FDCW26.RES\n");
  expectSheets(false);
}

const std::string kCheckerCty =
    std::string(TAVO_SOURCE_DIR) + "/tests/fixtures/checker/cty.dat";

// fdcheck --sheets into the directory of a running TAVO: TAVO holds the
// directory's lock from its start to its end (here while it waits for its
// closing key), so fdcheck is refused in one line and writes nothing, and
// the set is TAVO's.
TEST_F(RealTavo, FdcheckSheetsBesideARunningTavo) {
  std::string keys = dir.path + "/keys";
  ASSERT_EQ(mkfifo(keys.c_str(), 0600), 0);
  int typing = open(keys.c_str(), O_RDWR);
  ASSERT_GE(typing, 0);
  Started s = start({}, keys);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists("contest/FDCW26.SUM") &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ProgramRun refused =
      runAndCollect(builtProgram("fdcheck"),
                    {"--cty", kCheckerCty, "--sheets", "contest", "contest"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "fdcheck: contest: another run is working in this directory\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(write(typing, "\r", 1), 1);
  close(typing);
  Ended e = finish(s);
  EXPECT_EQ(e.exitCode, 0) << e.err;
  expectSheets(true);
}

// TAVO and fdcheck --sheets started together in one directory: each writes
// its whole set or is refused in one line, and the directory ends with the
// whole set of one of them (fdcheck's differs: it scores by today's rules).
TEST_F(RealTavo, TavoAndFdcheckStartedTogether) {
  ProgramRun reference = runAndCollect(
      builtProgram("fdcheck"),
      {"--cty", kCheckerCty, "--sheets", "by-fdcheck", "contest"});
  ASSERT_EQ(reference.status, 0) << reference.err;
  ASSERT_NE(readFile("by-fdcheck/FDCW26.10"),
            readFile("contest/expected/FDCW26.10"));
  for (int apart : {0, 5, 10, 30}) {
    SCOPED_TRACE("started " + std::to_string(apart) + " ms apart");
    for (const char* sheet : kSheets)
      fs::remove("contest/" + std::string(sheet));
    Started tavo = start();
    std::this_thread::sleep_for(std::chrono::milliseconds(apart));
    ProgramRun checked =
        runAndCollect(builtProgram("fdcheck"),
                      {"--cty", kCheckerCty, "--sheets", "contest", "contest"});
    Ended e = finish(tavo);
    if (e.exitCode == 20) {
      EXPECT_EQ(e.err,
                "TAVO: Ein anderer TAVO-Lauf arbeitet schon in diesem "
                "Verzeichnis\n");
    } else {
      EXPECT_EQ(e.exitCode, 0) << e.err;
      EXPECT_EQ(e.err, "");
    }
    if (checked.status != 0) {
      EXPECT_EQ(checked.status, 1);
      EXPECT_EQ(checked.err,
                "fdcheck: contest: another run is working in this "
                "directory\n");
    }
    EXPECT_TRUE(e.exitCode == 0 || checked.status == 0);
    EXPECT_TRUE(holdsSheetsOf("contest/expected") ||
                holdsSheetsOf("by-fdcheck"));
    if (e.exitCode != 0) {
      EXPECT_TRUE(holdsSheetsOf("by-fdcheck"));
    }
    if (checked.status != 0) {
      EXPECT_TRUE(holdsSheetsOf("contest/expected"));
    }
    for (const fs::directory_entry& entry : fs::directory_iterator("contest")) {
      std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find("tavo-new"), std::string::npos) << name;
    }
  }
}

}  // namespace
