// The files of the real fdcheck: the outputs never take the place of an
// input, a replaced entry keeps its permissions, and no run leaves a
// temporary file or a mixed set of sheets behind, whether it is ended by a
// signal, stopped by a file-size limit or races another run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/checker/checker_support.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;

const std::string kCty = checkerFixture("cty.dat");
const std::string kSmallRun =
    std::string(TAVO_SOURCE_DIR) + "/tests/fixtures/small_run";

const char* const kSheets[] = {"FDCW26.10", "FDCW26.15", "FDCW26.20",
                               "FDCW26.40", "FDCW26.80", "FDCW26.160",
                               "FDCW26.SUM"};

ProgramRun fdcheck(const std::vector<std::string>& args) {
  return runAndCollect(builtProgram("fdcheck"), args);
}

// The names in directory dir, in order.
std::set<std::string> namesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

std::set<std::string> sheetNames() {
  return std::set<std::string>(std::begin(kSheets), std::end(kSheets));
}

// Copies the small CT run's listing, binary log and country file into dir.
void copySmallRun(const std::string& dir) {
  fs::create_directory(dir);
  for (const char* name : {"FDCW26.ALL", "FDCW26.BIN", "FD.CTY"})
    fs::copy_file(kSmallRun + "/" + name, dir + "/" + name);
}

// A Cabrillo log of the CW part of 2026 with qsos QSOs on 80 m: large
// enough that writing its entry or its sheets takes a while.
void writeLargeLog(const std::string& path, int qsos) {
  std::string text =
      "START-OF-LOG: 3.0\r\nCONTEST: IARU-FD-R1-DARC-CW\r\n"
      "CALLSIGN: DK1ABC/P\r\nCATEGORY-STATION: PORTABLE\r\n";
  char line[128];
  for (int n = 0; n < qsos; ++n) {
    int minute = static_cast<int>(static_cast<long long>(n) * 1439 / qsos);
    int day = minute < 540 ? 6 : 7;
    int hour = minute < 540 ? 15 + minute / 60 : (minute - 540) / 60;
    std::snprintf(line, sizeof line,
                  "QSO:  3550 CW 2026-06-%02d %02d%02d DK1ABC/P      599 %03d"
                  "    DL%dA%c%c        599 011\r\n",
                  day, hour, minute % 60, n % 1000, n % 10, 'A' + n % 26,
                  'A' + n / 26 % 26);
    text += line;
  }
  text += "END-OF-LOG:\r\n";
  writeFile(path, text);
}

constexpr int kLargeLogQsos = 300000;

// True when directory dir has an entry whose name holds part.
bool hasEntryWith(const std::string& dir, const std::string& part) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename().string().find(part) != std::string::npos)
      return true;
  }
  return false;
}

// Starts fdcheck with args and, once dir shows an entry whose name holds
// part (a temporary file of the run), sends it signal. Gives what the run
// left and whether the signal was sent while the file was there.
ProgramRun signalMidWrite(const std::vector<std::string>& args,
                          const std::string& dir, const std::string& part,
                          int signal, bool& caught) {
  StartedProgram started = startProgram(builtProgram("fdcheck"), args);
  caught = false;
  for (;;) {
    if (hasEntryWith(dir, part)) {
      kill(started.pid, signal);
      caught = true;
      break;
    }
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(started.pid), &info,
               WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != 0)
      break;
    usleep(100);
  }
  return finishProgram(started, 60);
}

// Each output that would take the place of a file the run reads is
// refused before anything is read or written, as a usage error; so is an
// entry that would take a sheet's place. The inputs keep their bytes and
// no temporary file is left anywhere.
TEST(FdcheckFiles, OutputsNeverReplaceAnInput) {
  ContestDir dir;
  copySmallRun("ct");
  fs::create_directory("forms");
  fs::create_directory("cty-forms");
  fs::copy_file(kCty, "cty-forms/FDCW26.10");
  fs::copy_file(checkerFixture("worked-portable.log"), "log.cbr");
  writeFile("file.txt", "a file\n");
  fs::create_symlink("file.txt", "to-file");
  fs::create_hard_link("ct/FDCW26.BIN", "hard.cbr");
  fs::create_symlink("forms/FDCW26.SUM", "to-sheet");
  const std::string help = " (see 'fdcheck --help')\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"--cabrillo", "ct/FDCW26.BIN", "ct"},
       2,
       "fdcheck: --cabrillo ct/FDCW26.BIN would overwrite the binary log" +
           help},
      {{"--cabrillo", "ct/FDCW26.ALL", "ct"},
       2,
       "fdcheck: --cabrillo ct/FDCW26.ALL would overwrite the listing" + help},
      {{"--cabrillo", "hard.cbr", "ct"},
       2,
       "fdcheck: --cabrillo hard.cbr would overwrite the binary log" + help},
      {{"--cabrillo", "forms/FDCW26.SUM", "--sheets", "forms", "ct"},
       2,
       "fdcheck: --cabrillo forms/FDCW26.SUM would overwrite the sheet "
       "FDCW26.SUM of --sheets" +
           help},
      {{"--cabrillo", "./forms/../forms/FDCW26.160", "--sheets", "forms/",
        "log.cbr"},
       2,
       "fdcheck: --cabrillo ./forms/../forms/FDCW26.160 would overwrite the "
       "sheet FDCW26.160 of --sheets" +
           help},
      {{"--cabrillo", "to-sheet", "--sheets", "forms", "log.cbr"},
       2,
       "fdcheck: --cabrillo to-sheet would overwrite the sheet FDCW26.SUM of "
       "--sheets" +
           help},
      {{"--cty", "cty-forms/FDCW26.10", "--sheets", "cty-forms", "log.cbr"},
       2,
       "fdcheck: --sheets cty-forms would overwrite the country file" + help},
      {{"--sheets", "file.txt", "log.cbr"},
       1,
       "fdcheck: file.txt: not a directory\n"},
      {{"--sheets", "to-file", "log.cbr"},
       1,
       "fdcheck: to-file: not a directory\n"},
      // The sheets of the other part are no outputs of this run.
      {{"--cabrillo", "forms/FDPH26.SUM", "--sheets", "forms", "log.cbr"},
       0,
       ""},
  };
  for (const auto& c : cases) {
    std::string name = testing::PrintToString(c.args);
    std::vector<std::string> args = {"--cty", kCty};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramRun r = fdcheck(args);
    EXPECT_EQ(r.status, c.status) << name << ": " << r.err;
    EXPECT_EQ(r.err, c.message) << name;
    if (c.status != 0) {
      EXPECT_EQ(r.out, "") << name;
    }
  }
  for (const char* name : {"FDCW26.ALL", "FDCW26.BIN", "FD.CTY"})
    expectSameFile("ct/" + std::string(name), kSmallRun + "/" + name);
  expectSameFile("cty-forms/FDCW26.10", kCty);
  expectSameFile("log.cbr", checkerFixture("worked-portable.log"));
  expectFileHolds("file.txt", "a file\n");
  EXPECT_EQ(namesIn("ct"),
            (std::set<std::string>{"FDCW26.ALL", "FDCW26.BIN", "FD.CTY"}));
  EXPECT_EQ(namesIn("cty-forms"), std::set<std::string>{"FDCW26.10"});
  std::set<std::string> forms = sheetNames();
  forms.insert("FDPH26.SUM");
  EXPECT_EQ(namesIn("forms"), forms);
  EXPECT_EQ(namesIn("."), (std::set<std::string>{
                              "ct", "forms", "cty-forms", "log.cbr", "file.txt",
                              "to-file", "hard.cbr", "to-sheet"}));
}

// The entry that replaces a file takes over its permission bits; a new one
// gets those the umask leaves.
TEST(FdcheckFiles, AReplacedEntryKeepsItsPermissions) {
  ContestDir dir;
  const std::string log = checkerFixture("worked-portable.log");
  for (mode_t mode : {0600, 0640, 0604, 0444, 0664}) {
    SCOPED_TRACE(std::to_string(mode));
    writeFile("entry.cbr", "an earlier entry\r\n");
    ASSERT_EQ(chmod("entry.cbr", mode), 0);
    ProgramRun r = fdcheck({"--cty", kCty, "--cabrillo", "entry.cbr", log});
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat st;
    ASSERT_EQ(stat("entry.cbr", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(readFile("entry.cbr").rfind("START-OF-LOG: 3.0\r\n", 0), 0u);
  }
  mode_t mask = umask(0);
  umask(mask);
  ProgramRun r = fdcheck({"--cty", kCty, "--cabrillo", "new.cbr", log});
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st;
  ASSERT_EQ(stat("new.cbr", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
  EXPECT_EQ(namesIn("."), (std::set<std::string>{"entry.cbr", "new.cbr"}));
}

// A signal that ends fdcheck while it writes the entry takes the temporary
// file with it; the earlier entry stays, or the new one is there whole.
TEST(FdcheckFiles, ASignalDuringTheEntryLeavesNoTemporaryFile) {
  ContestDir dir;
  writeLargeLog("large.cbr", kLargeLogQsos);
  const std::string earlier = "an earlier entry\r\n";
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
      writeFile("entry.cbr", earlier);
      ProgramRun r = signalMidWrite(
          {"--cty", kCty, "--cabrillo", "entry.cbr", "large.cbr"}, ".",
          "entry.cbr.", signal, caught);
      if (!caught) continue;
      EXPECT_EQ(r.signal, signal) << r.status << " " << r.err;
      std::string entry = readFile("entry.cbr");
      bool whole = entry.size() > 13 &&
                   entry.substr(entry.size() - 13) == "END-OF-LOG:\r\n";
      EXPECT_TRUE(entry == earlier || whole);
      EXPECT_EQ(namesIn("."),
                (std::set<std::string>{"large.cbr", "entry.cbr"}));
    }
    EXPECT_TRUE(caught) << "no run was caught writing its entry";
  }
}

// A file-size limit is a failed write like any other: one line, status 1,
// the earlier files as they were and no temporary file. The limit is set
// by the shell (blocks of 512 or 1024 bytes, far below the outputs).
TEST(FdcheckFiles, AFileSizeLimitIsAWriteError) {
  ContestDir dir;
  writeLargeLog("large.cbr", kLargeLogQsos);
  writeFile("entry.cbr", "an earlier entry\r\n");
  fs::create_directory("forms");
  const struct {
    std::vector<std::string> outputs;
    std::string message;
  } cases[] = {
      {{"--cabrillo", "entry.cbr"}, "fdcheck: entry.cbr: File too large\n"},
      {{"--sheets", "forms"},
       "fdcheck: cannot write forms/FDCW26.80: File too large\n"},
  };
  for (const auto& c : cases) {
    std::string name = testing::PrintToString(c.outputs);
    std::vector<std::string> args = {"-c",    "ulimit -f 2000 && exec \"$@\"",
                                     "sh",    builtProgram("fdcheck"),
                                     "--cty", kCty};
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    args.push_back("large.cbr");
    ProgramRun r = runAndCollect("/bin/sh", args);
    EXPECT_EQ(r.signal, 0) << name;
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.err, c.message) << name;
    EXPECT_EQ(r.out, "") << name;
  }
  expectFileHolds("entry.cbr", "an earlier entry\r\n");
  EXPECT_EQ(namesIn("forms"), std::set<std::string>{});
  EXPECT_EQ(namesIn("."),
            (std::set<std::string>{"large.cbr", "entry.cbr", "forms"}));
}

// A --sheets run killed outright leaves its temporary sheets; the next run
// into that directory sweeps them and leaves its own set alone.
TEST(FdcheckFiles, AKilledSheetRunIsSweptByTheNext) {
  ContestDir dir;
  writeLargeLog("large.cbr", kLargeLogQsos);
  fs::create_directory("forms");
  bool caught = false;
  for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
    ProgramRun killed =
        signalMidWrite({"--cty", kCty, "--sheets", "forms", "large.cbr"},
                       "forms", ".tavo-new", SIGKILL, caught);
    if (caught) {
      EXPECT_EQ(killed.signal, SIGKILL);
    }
  }
  ASSERT_TRUE(caught) << "no run was caught writing its sheets";
  EXPECT_TRUE(hasEntryWith("forms", ".tavo-new"));
  ProgramRun next = fdcheck({"--cty", kCty, "--sheets", "forms",
                             checkerFixture("worked-portable.log")});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(namesIn("forms"), sheetNames());
}

// Runs started together into one directory that none of them finds: each
// writes its whole set or is refused in one line, none fails on the
// directory another one made, and the directory ends with one run's whole
// set. The two logs differ in their own call, which every sheet with a QSO
// shows.
TEST(FdcheckFiles, RunsStartedTogetherLeaveOneWholeSet) {
  ContestDir dir;
  copySmallRun("a");
  copySmallRun("b");
  std::string listing = readFile("b/FDCW26.ALL");
  ASSERT_NE(listing.find("DL0ABC"), std::string::npos);
  listing.replace(listing.find("DL0ABC"), 6, "DL0XYZ");
  writeFile("b/FDCW26.ALL", listing);
  for (const char* log : {"a", "b"}) {
    ProgramRun r =
        fdcheck({"--cty", kCty, "--sheets", std::string("ref-") + log, log});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  ASSERT_NE(readFile("ref-a/FDCW26.10"), readFile("ref-b/FDCW26.10"));
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all("forms");
    std::vector<StartedProgram> runs;
    for (int i = 0; i < 4; ++i) {
      runs.push_back(startProgram(
          builtProgram("fdcheck"),
          {"--cty", kCty, "--sheets", "forms", i % 2 ? "b" : "a"}));
    }
    int written = 0;
    for (StartedProgram& started : runs) {
      ProgramRun r = finishProgram(started, 60);
      if (r.status == 0) {
        EXPECT_EQ(r.err, "");
        ++written;
      } else {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "fdcheck: forms: another run is working in this directory\n");
      }
    }
    EXPECT_GE(written, 1);
    ASSERT_EQ(namesIn("forms"), sheetNames());
    bool fromA = readFile("forms/FDCW26.10") == readFile("ref-a/FDCW26.10");
    for (const char* sheet : kSheets) {
      expectSameFile("forms/" + std::string(sheet),
                     std::string(fromA ? "ref-a/" : "ref-b/") + sheet);
    }
  }
}

}  // namespace
