// fdcheck as a function in one process: each run gives its exit status
// back, whatever the path, and leaves nothing that the next run would see.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "checker/fdcheck.h"
#include "checker/options.h"
#include "tests/checker/checker_support.h"

namespace {

struct InProcessRun {
  int status;
  std::string out;
  std::string err;
};

InProcessRun runHere(const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = runFdcheck(args);
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  return {status, out, err};
}

const std::string kCty = checkerFixture("cty.dat");

TEST(RunFdcheck, EveryPathReturnsAndTheNextRunStartsAfresh) {
  ContestDir dir;
  const std::string log = checkerFixture("worked-portable.log");
  writeFile("nocall.log",
            "START-OF-LOG: 3.0\nQSO: 7010 CW 2026-06-06 1500\nEND-OF-LOG:\n");
  writeFile("empty.log", "START-OF-LOG: 3.0\nEND-OF-LOG:\n");
  const std::string good =
      "{\"call\": \"DK1ABC/P\", \"part\": \"CW\", \"year\": 2026, "
      "\"station\": \"portable\", ";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;  // the start of standard output
    std::string err;
  } runs[] = {
      {{"--station", "mobile", "--json", log},
       2,
       "",
       "fdcheck: --station takes portable or fixed, not 'mobile' (see "
       "'fdcheck --help')\n"},
      // The options of the run before are gone: neither --station nor
      // --json is kept.
      {{"--cty", kCty, "--json", log}, 0, good, ""},
      {{"--cty", kCty, log}, 0, "Call:     DK1ABC/P\n", ""},
      {{"--help"}, 0, usageText(), ""},
      {{"--version"}, 0, "fdcheck " TAVO_VERSION "\n", ""},
      {{"--bogus", log},
       2,
       "",
       "fdcheck: unrecognized option '--bogus' (see 'fdcheck --help')\n"},
      {{"--header", "h.txt", log},
       2,
       "",
       "fdcheck: --header goes with --cabrillo (see 'fdcheck --help')\n"},
      {{"--cty", kCty, "--cabrillo", log, log},
       2,
       "",
       "fdcheck: --cabrillo " + log +
           " would overwrite the log (see 'fdcheck --help')\n"},
      {{"--cty", kCty, "nocall.log"},
       2,
       "",
       "fdcheck: nocall.log names no own call; give it with --call (see "
       "'fdcheck --help')\n"},
      {{"--cty", kCty, "missing.log"},
       1,
       "",
       "fdcheck: missing.log: No such file or directory\n"},
      {{"--cty", kCty, "empty.log"},
       1,
       "",
       "fdcheck: empty.log: no QSO in the log\n"},
      {{"--cty", kCty, "--json", log}, 0, good, ""},
  };
  for (const auto& r : runs) {
    std::string what = r.args[0] + " ... " + r.args.back();
    InProcessRun run = runHere(r.args);
    EXPECT_EQ(run.status, r.status) << what << "\n" << run.err;
    EXPECT_EQ(run.out.substr(0, r.out.size()), r.out) << what;
    if (r.out.empty()) {
      EXPECT_EQ(run.out, "") << what;
    }
    EXPECT_EQ(run.err, r.err) << what;
  }
}

// Runs on other logs and other country files in turn: each result is that
// of its own files, the same when they come again, whatever ran between.
TEST(RunFdcheck, OtherFilesInTurn) {
  ContestDir dir;
  writeFile("ssb.log",
            "START-OF-LOG: 3.0\n"
            "CALLSIGN: DK1ABC\n"
            "QSO:  7100 PH 2026-09-05 1300 DK1ABC 59 1 GB0NES 59 1\n"
            "QSO:  7100 PH 2026-09-06 1259 DK1ABC 59 2 GM0ABC 59 2\n"
            "END-OF-LOG:\n");
  const struct {
    std::vector<std::string> args;
    std::string part;  // from the run's object
  } runs[] = {
      {{"--cty", kCty, checkerFixture("worked-portable.log")},
       "\"multipliers\": 3, \"score\": 57"},
      // GB0NES is England by the one file, Scotland like GM0ABC by the other.
      {{"--cty", checkerFixture("cty-wae-after.dat"), "ssb.log"},
       "\"multipliers\": 2, \"score\": 0"},
      {{"--cty", checkerFixture("cty-wae-before.dat"), "ssb.log"},
       "\"multipliers\": 1, \"score\": 0"},
  };
  std::vector<std::string> first;
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < std::size(runs); ++i) {
      std::vector<std::string> args = runs[i].args;
      args.insert(args.begin(), "--json");
      InProcessRun run = runHere(args);
      EXPECT_EQ(run.status, 0) << i << "\n" << run.err;
      EXPECT_NE(run.out.find(runs[i].part), std::string::npos) << i << "\n"
                                                               << run.out;
      if (round == 0) {
        first.push_back(run.out);
      } else {
        EXPECT_EQ(run.out, first[i]) << i;
      }
    }
  }
  EXPECT_NE(first[1].find("\"period\": {\"start\": \"2026-09-05 13:00\""),
            std::string::npos)
      << first[1];
}

// Two runs that write sheets: the second writes its whole set too, into a
// directory of its own that it makes.
TEST(RunFdcheck, SheetsTwiceInOneProcess) {
  ContestDir dir;
  const std::string log = checkerFixture("worked-portable.log");
  for (const char* sheets : {"first", "second"}) {
    InProcessRun run = runHere({"--cty", kCty, "--sheets", sheets, log});
    EXPECT_EQ(run.status, 0) << sheets << "\n" << run.err;
    for (const char* suffix : {"10", "15", "20", "40", "80", "160", "SUM"}) {
      EXPECT_TRUE(fileExists(std::string(sheets) + "/FDCW26." + suffix))
          << sheets << " " << suffix;
    }
  }
  InProcessRun run = runHere({"--cty", kCty, "--sheets", "no/such/dir", log});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "fdcheck: no/such/dir: No such file or directory\n");
}

// A standard output that takes nothing fails the run with status 1: the
// result's failure names the system's reason, that of --help and --version
// says it plainly. The next run is judged on its own.
TEST(RunFdcheck, AStandardOutputThatTakesNothingFailsTheRun) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string log = checkerFixture("worked-portable.log");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } runs[] = {
      {{"--cty", kCty, log},
       "fdcheck: standard output: No space left on device\n"},
      {{"--cty", kCty, "--json", log},
       "fdcheck: standard output: No space left on device\n"},
      {{"--version"}, "fdcheck: cannot write standard output\n"},
      {{"--help"}, "fdcheck: cannot write standard output\n"},
  };
  for (const auto& r : runs) {
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    dup2(full, STDOUT_FILENO);
    close(full);
    testing::internal::CaptureStderr();
    int status = runFdcheck(r.args);
    std::string err = testing::internal::GetCapturedStderr();
    dup2(saved, STDOUT_FILENO);
    close(saved);
    EXPECT_EQ(status, 1) << r.args.back();
    EXPECT_EQ(err, r.err) << r.args.back();
  }
  // Whatever the failed writes left in the buffer goes out here.
  std::fflush(stdout);
  InProcessRun run = runHere({"--cty", kCty, log});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

}  // namespace
