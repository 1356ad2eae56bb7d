// The real tavo's command line: help, version, the date and directory
// options and the usage errors, each through the program itself with
// standard input from the null device (so the console is plain text).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/program.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;

namespace {

int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class TavoCommandLine : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(builtProgram("tavo"))) GTEST_SKIP() << "tavo is not built";
  }
  ProgramRun tavo(const std::vector<std::string>& args) {
    return runAndCollect(builtProgram("tavo"), args, dir.path);
  }
  ContestDir dir;  // empty: every run that starts shows the missing files
};

TEST_F(TavoCommandLine, HelpAndVersionGoToStandardOutput) {
  const struct {
    std::vector<std::string> args;
    const char* begins;
  } cases[] = {
      {{"--help"}, "Usage: tavo [OPTION]... [DIR]\n"},
      {{"--version"}, "tavo 3.3\n"},
      {{"--date=1999-01-01", "--help"}, "Usage: tavo"},
      {{"--he"}, "Usage: tavo"},  // a long option may be abbreviated
  };
  for (const auto& c : cases) {
    std::string name = testing::PrintToString(c.args);
    ProgramRun run = tavo(c.args);
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_EQ(run.out.rfind(c.begins, 0), 0u) << name << ": " << run.out;
    EXPECT_EQ(run.err, "") << name;
  }
  EXPECT_NE(tavo({"--help"}).out.find("--date=YYYY-MM-DD"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir.path));
}

// A usage error is one line on standard error and status 2; nothing is
// shown and nothing is written.
TEST_F(TavoCommandLine, UsageErrorsEndWithOneLineAndStatus2) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--frobnicate"}, "tavo: unrecognized option '--frobnicate'"},
      {{"-x"}, "tavo: invalid option -- 'x'"},
      {{"--date"}, "tavo: option '--date' requires an argument"},
      {{"-C"}, "tavo: option '-C' requires an argument"},
      {{"--version=2"}, "tavo: option '--version' takes no argument"},
      {{".", "."}, "tavo: unexpected argument '.'"},
      {{"-C", ".", "."}, "tavo: unexpected argument '.'"},
      {{"-C", ".", "--directory=."}, "tavo: more than one directory"},
      {{"no-such-folder"},
       "tavo: cannot change to directory 'no-such-folder': No such file"},
      {{"--date=2026-02-29"}, "tavo: invalid date '2026-02-29'"},  // no leap
      {{"--date=1900-02-29"}, "tavo: invalid date '1900-02-29'"},
      {{"--date=2026-04-31"}, "tavo: invalid date '2026-04-31'"},
      {{"--date=2026-13-01"}, "tavo: invalid date '2026-13-01'"},
      {{"--date=2026-00-10"}, "tavo: invalid date '2026-00-10'"},
      {{"--date=2026-06-00"}, "tavo: invalid date '2026-06-00'"},
      {{"--date=0000-06-10"}, "tavo: invalid date '0000-06-10'"},
      {{"--date=2026-6-10"}, "tavo: invalid date '2026-6-10'"},
      {{"--date=26-06-10"}, "tavo: invalid date '26-06-10'"},
      {{"--date=10.06.2026"}, "tavo: invalid date '10.06.2026'"},
      {{"--date=2026-06-10x"}, "tavo: invalid date '2026-06-10x'"},
      {{"--date= 2026-06-1"}, "tavo: invalid date ' 2026-06-1'"},
      {{"--date="}, "tavo: invalid date ''"},
  };
  for (const auto& c : cases) {
    std::string name = testing::PrintToString(c.args);
    ProgramRun run = tavo(c.args);
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << name << ": " << run.err;
    EXPECT_EQ(lines(run.err), 1) << name << ": " << run.err;
    EXPECT_EQ(run.out, "") << name;
  }
  EXPECT_TRUE(fs::is_empty(dir.path));
}

// The date decides the part and the year as the system date would: the
// first box names the listing of that part and year.
TEST_F(TavoCommandLine, TheDateGivenActsAsTheSystemDate) {
  const struct {
    std::vector<std::string> args;
    const char* listing;
  } cases[] = {
      {{"--date=2024-02-29"}, "FDCW24.ALL"},
      {{"--date", "2031-08-01"}, "FDPH31.ALL"},
      {{"--date=1999-10-31"}, "FDPH99.ALL"},
      {{"--date=2026-11-01"}, "FDCW26.ALL"},
  };
  for (const auto& c : cases) {
    std::string name = testing::PrintToString(c.args);
    ProgramRun run = tavo(c.args);
    EXPECT_EQ(run.status, 11) << name << ": " << run.err;  // files missing
    EXPECT_NE(run.out.find("│             " + std::string(c.listing)),
              std::string::npos)
        << name << ":\n"
        << run.out;
  }
}

// Whole runs over the small contest directories, started from elsewhere:
// the sheets are those of the fixtures, written into the directory named.
TEST_F(TavoCommandLine, DirectoryAndDateGiveTheWholeRunThere) {
  if (!fs::exists(builtProgram("BZK.EXE"))) {
    GTEST_SKIP() << "the converter is not built";
  }
  const struct {
    const char* fixture;
    std::vector<std::string> options;  // the directory follows
    const char* base;
  } cases[] = {
      {"small_run_ph", {"--date=2026-09-10"}, "FDPH26"},
      {"small_run", {"--date", "2026-06-10", "-C"}, "FDCW26"},
      {"small_run", {"--date=2026-06-10", "--directory"}, "FDCW26"},
  };
  for (const auto& c : cases) {
    fs::path contest = fs::path(dir.path) / c.fixture;
    fs::remove_all(contest);
    fs::create_directory(contest);
    fs::current_path(contest);
    copyFixture(c.fixture);
    copyConverter();
    fs::current_path(dir.path);
    std::vector<std::string> args = c.options;
    args.push_back(c.fixture);  // relative to where tavo starts
    ProgramRun run = tavo(args);
    EXPECT_EQ(run.status, 0) << c.fixture << ": " << run.err;
    for (const char* ext : {"10", "15", "20", "40", "80", "160", "SUM"}) {
      std::string sheet = std::string(c.base) + "." + ext;
      SCOPED_TRACE(c.fixture);
      expectSameFile((contest / sheet).string(),
                     (contest / "expected" / sheet).string());
      EXPECT_FALSE(fs::exists(fs::path(dir.path) / sheet)) << sheet;
    }
  }
}

// A listing of the CW part of 2026 with the header line given and no QSO,
// beside a binary log, a converter and a country file: the run goes as far
// as the mode check.
void writeHeaderOnlyContest(const std::string& header) {
  writeFile("FDCW26.ALL", dosLines({"", "", header, "", "", "", ""}));
  writeFile("FDCW26.BIN", "");
  writeFile("BZK.EXE", "");
  writeFile("FD.CTY", "");
}

// Each stop at a message box, through the real tavo in plain mode: the
// screens it waited on are in the transcript as before, the exit code is the
// stop's, and one line on standard error says what stopped it and what to
// do, its umlauts as the locale shows them. No sheet is written.
TEST(TavoStops, EachStopHasItsExitCodeAndItsLine) {
  if (!fs::exists(builtProgram("tavo"))) GTEST_SKIP() << "tavo is not built";
  const std::string noDate = "FAKETIME=@1969-12-31 23:59:59";  // time() -1
  const struct {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::string> environment;  // beside LC_ALL
    const char* locale;
    int status;
    int screens;      // key waits, 25 lines each
    const char* box;  // a text of the last box
    std::string err;
  } cases[] = {
      {"no system date",
       [] {},
       {"LD_PRELOAD=" + fakeTimeLibrary(), noDate, "TZ=UTC"},
       "C.UTF-8",
       10,
       1,
       "Das System-Datum ist nicht vorhanden.",
       "TAVO: Das System-Datum ist nicht vorhanden; bitte die Uhr des "
       "Systems stellen oder den Tag mit --date=JJJJ-MM-TT angeben\n"},
      {"every input missing",
       [] {},
       {},
       "C.UTF-8",
       11,
       4,
       "FD.CTY .",
       allInputsMissingLine()},
      {"the country file missing",
       [] {
         writeHeaderOnlyContest("MODE: CW");
         fs::remove("FD.CTY");
       },
       {},
       "C.UTF-8",
       11,
       1,
       "CQWW.CTY (VENK)",
       "TAVO: Die Datei FD.CTY fehlt in diesem Directory; fdcty macht FD.CTY "
       "aus cty.dat\n"},
      {"a phone listing in June",
       [] { writeHeaderOnlyContest("CALLSIGN: DL0ABC    MODE: SSB"); },
       {},
       "C.UTF-8",
       12,
       1,
       "Es liegt aber ein PH-Log",
       "TAVO: Das Datum wählt den CW-Teil 2026, FDCW26.ALL ist aber ein "
       "PH-Log; den PH-Teil wählt --date=2026-09-05, seine Dateien heißen "
       "FDPH26.ALL und FDPH26.BIN\n"},
      {"the same in the C locale",
       [] { writeHeaderOnlyContest("CALLSIGN: DL0ABC    MODE: SSB"); },
       {},
       "C",
       12,
       1,
       "Es liegt aber ein PH-Log",
       "TAVO: Das Datum wahlt den CW-Teil 2026, FDCW26.ALL ist aber ein "
       "PH-Log; den PH-Teil wahlt --date=2026-09-05, seine Dateien heissen "
       "FDPH26.ALL und FDPH26.BIN\n"},
      {"a faulty listing",
       [] {
         copyFixture("small_run");
         copyConverter();
         std::string listing = readFile("FDCW26.ALL");
         listing +=
             " 0300 ZZ9ZZ      599   42   599 018   NOT EUROPE              "
             "            40 \r\n";
         writeFile("FDCW26.ALL", listing);
       },
       {},
       "C.UTF-8",
       13,
       1,
       "bei QSO-Nr. 42",
       "TAVO: Die Datei FDCW26.ALL ist fehlerhaft: \"NOT EUROPE\" bei QSO-Nr. "
       "42; der Prefix fehlt wohl in den CTY-Files von CT, bitte dort "
       "nachtragen und die Liste neu ausgeben\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.status == 10 && fakeTimeLibrary().empty()) continue;
    if (c.status == 13 && !fs::exists(builtProgram("BZK.EXE"))) continue;
    ContestDir dir;
    c.prepare();
    std::vector<std::string> environment = c.environment;
    environment.push_back(std::string("LC_ALL=") + c.locale);
    std::vector<std::string> args;
    if (c.status != 10) args.push_back("--date=2026-06-10");
    ProgramRun run =
        runAndCollect(builtProgram("tavo"), args, dir.path, environment);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(lines(run.out), 25 * c.screens) << run.out;
    EXPECT_NE(run.out.find(c.box), std::string::npos) << run.out;
    for (const char* ext : {"10", "15", "20", "40", "80", "160", "SUM"}) {
      EXPECT_FALSE(fs::exists(std::string("FDCW26.") + ext)) << ext;
    }
  }
}

// A date of another year than the contest files that lie there: the line
// names them and the date that selects them; the boxes are those of the
// same date in a directory without them.
TEST(TavoStops, AMissingLogNamesTheContestFilesThatLieThere) {
  if (!fs::exists(builtProgram("tavo"))) GTEST_SKIP() << "tavo is not built";
  const std::vector<std::string> args = {"--date=2027-01-02"};
  const std::vector<std::string> environment = {"LC_ALL=C.UTF-8"};
  ContestDir without;
  writeFile("BZK.EXE", "");
  writeFile("FD.CTY", "");
  ProgramRun plain =
      runAndCollect(builtProgram("tavo"), args, without.path, environment);
  ContestDir dir;
  copyFixture("small_run");
  writeFile("BZK.EXE", "");
  ProgramRun run =
      runAndCollect(builtProgram("tavo"), args, dir.path, environment);
  EXPECT_EQ(run.status, 11);
  EXPECT_EQ(run.err,
            "TAVO: Die Dateien FDCW27.ALL und FDCW27.BIN fehlen in diesem "
            "Directory; bitte hierher kopieren: die WAE-Ergebnis-Datei von CT "
            "als FDCW27.ALL und die WAE-.BIN-Datei von CT als FDCW27.BIN; hier "
            "liegen aber FDCW26.ALL und FDCW26.BIN (--date=2026-06-06 wählt "
            "den CW-Teil 2026)\n");
  EXPECT_EQ(lines(run.out), 2 * 25) << run.out;
  EXPECT_EQ(run.out, plain.out);
  EXPECT_EQ(plain.status, 11);
}

// A closed standard output is a failed console write: run-time error 160
// on CON, not a silent end by SIGPIPE.
TEST_F(TavoCommandLine, AClosedStandardOutputIsError160) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);  // nobody reads
  int err = open((dir.path + "/err").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(err, 0);
  std::string program = builtProgram("tavo");
  pid_t child = fork();
  if (child == 0) {
    int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, 0) < 0 || dup2(ends[1], 1) < 0 || dup2(err, 2) < 0 ||
        chdir(dir.path.c_str()) != 0) {
      _exit(126);
    }
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  close(err);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 160);
  expectFileHolds(dir.path + "/err",
                  "TAVO: run-time error 160 (device write fault) on CON\n");
}

// Help everywhere: -h is --help for every program but BZK.EXE, which takes
// only the long options (any other argument beginning with "-" is refused
// in one line); each prints on standard output with status 0 at once,
// BZK.EXE without its closing pause.
TEST(HelpEverywhere, EveryProgramTakesHelpAndVersion) {
  const struct {
    const char* program;
    const char* usage;  // the first line of the help
  } programs[] = {
      {"tavo", "Usage: tavo [OPTION]... [DIR]\n"},
      {"BZK.EXE", "Usage: BZK.EXE BASE\n"},
      {"fdcty", "Usage: fdcty [OPTION]... [CTY.DAT [FD.CTY]]\n"},
      {"fdcheck", "Usage: fdcheck [OPTIONS] LOG\n"},
      {"formdemo", "Usage: formdemo [OPTION]... [TEXT]...\n"},
  };
  for (const auto& p : programs) {
    if (!fs::exists(builtProgram(p.program))) {
      ADD_FAILURE() << p.program << " is not built";
      continue;
    }
    bool converter = std::string(p.program) == "BZK.EXE";
    const struct {
      const char* arg;
      int status;
      std::string out;  // the beginning of standard output
    } cases[] = {
        {"--help", 0, p.usage},
        {"-h", converter ? 1 : 0,
         converter ? "unknown option -h; BZK.EXE takes a base name, see "
                     "'BZK.EXE --help'\n"
                   : p.usage},
        {"--version", 0,
         std::string(p.program) +
             " 3.3\nPart of TAVO, the Field Day post-processor.\n"},
    };
    for (const auto& c : cases) {
      std::string name = std::string(p.program) + " " + c.arg;
      ContestDir dir;
      ProgramRun run = runAndCollect(builtProgram(p.program), {c.arg}, dir.path,
                                     {"BZK_NO_WAIT"});
      EXPECT_EQ(run.status, c.status) << name << ": " << run.err;
      EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << name << ": " << run.out;
      EXPECT_EQ(run.err, "") << name;
      EXPECT_LT(run.seconds, 1.0) << name;
      EXPECT_TRUE(fs::is_empty(dir.path)) << name;
    }
  }
}

// The tools' command lines follow the same pattern: --help and --version
// on standard output with status 0, a usage error in one line with status 2
// before anything is shown or written.
TEST(ToolCommandLines, HelpVersionAndUsageErrors) {
  const struct {
    const char* program;
    std::vector<std::string> args;
    int status;
    const char* out;  // the beginning of standard output
    const char* err;  // the beginning of standard error
  } cases[] = {
      {"fdcty",
       {"--help"},
       0,
       "Usage: fdcty [OPTION]... [CTY.DAT [FD.CTY]]\n",
       ""},
      {"fdcty", {"--version"}, 0, "fdcty 3.3\n", ""},
      {"fdcty", {"a", "b", "c"}, 2, "", "fdcty: unexpected argument 'c'"},
      {"fdcty", {"--all"}, 2, "", "fdcty: unrecognized option '--all'"},
      {"fdcty", {"-q", "cty.dat"}, 2, "", "fdcty: invalid option -- 'q'"},
      {"formdemo",
       {"--help"},
       0,
       "Usage: formdemo [OPTION]... [TEXT]...\n",
       ""},
      {"formdemo", {"--version"}, 0, "formdemo 3.3\n", ""},
      {"formdemo",
       {"a", "b", "c", "d", "e", "f"},
       2,
       "",
       "formdemo: unexpected argument 'f'"},
      {"formdemo",
       {"--", "-1", "-2", "-3", "-4", "-5", "-6"},
       2,
       "",
       "formdemo: unexpected argument '-6'"},
      {"formdemo",
       {"--width=3"},
       2,
       "",
       "formdemo: unrecognized option '--width=3'"},
      {"formdemo", {"-x", "dl1abc"}, 2, "", "formdemo: invalid option -- 'x'"},
      {"fdcheck", {"--help"}, 0, "Usage: fdcheck [OPTIONS] LOG\n", ""},
      {"fdcheck", {"--vers"}, 0, "fdcheck 3.3\n", ""},
      {"fdcheck",
       {"--bogus", "log"},
       2,
       "",
       "fdcheck: unrecognized option '--bogus' (see 'fdcheck --help')\n"},
      {"fdcheck", {"-q", "log"}, 2, "", "fdcheck: invalid option -- 'q'"},
      {"fdcheck",
       {"log", "--json=1"},
       2,
       "",
       "fdcheck: option '--json' takes no argument"},
      {"fdcheck",
       {"log", "--cabrillo"},
       2,
       "",
       "fdcheck: option '--cabrillo' requires an argument"},
      {"fdcheck", {"a", "b"}, 2, "", "fdcheck: unexpected argument 'b'"},
  };
  for (const auto& c : cases) {
    std::string name = c.program + (" " + testing::PrintToString(c.args));
    if (!fs::exists(builtProgram(c.program))) {
      ADD_FAILURE() << c.program << " is not built";
      continue;
    }
    ContestDir dir;
    ProgramRun run = runAndCollect(builtProgram(c.program), c.args, dir.path);
    EXPECT_EQ(run.status, c.status) << name << ": " << run.err;
    EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << name << ": " << run.out;
    if (*c.out == '\0') {
      EXPECT_EQ(run.out, "") << name;
    }
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << name << ": " << run.err;
    EXPECT_EQ(lines(run.err), *c.err == '\0' ? 0 : 1) << name;
    EXPECT_TRUE(fs::is_empty(dir.path)) << name;
  }
}

}  // namespace
