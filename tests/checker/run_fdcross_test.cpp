// fdcross as a whole run on small contests in files: what it takes as an
// entry, what it prints and what it writes, by the rules worked out by
// hand here.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "checker/fdcross.h"
#include "tests/checker/checker_support.h"
#include "tests/support/program.h"

namespace {

// Runs the cross-check in the test's own process and hands back exit status, standard output and
// standard error together. Most tests write a few logs under relative names after constructing a
// ContestDir, call runCross, then look for exact pieces of the JSON, CSV or report text. The three
// constant logs refer to one another by call, time, band and serial number, so changing a QSO in
// one shifts the expected results of the others. The last tests go beyond them, to a sample
// contest with its own recorded answers and to the built program as a separate process.
struct CrossRun {
  int status;
  std::string out;
  std::string err;
};

// Takes the arguments by value because it puts the country file in front of them. Even a run with
// an empty list thus has --cty, so what it reports is the lack of an entry.
CrossRun runCross(std::vector<std::string> args) {
  args.insert(args.begin(), {"--cty", checkerFixture("cty.dat")});
  // Both captures must be ended before the function returns, as googletest allows one capturer per
  // stream at a time and the next run starts new ones.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = runFdcross(args);
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  return {status, out, err};
}

// DL1AA/P: a QSO with DL2BB/P both hold (4 points, DL on 40 m), DL3CC's
// call copied as DL3CD (busted: 0) and OE9ZZ, whom nobody else logs
// (unique: 2 points, OE on 80 m): 6 points x 2 multipliers.
// DL2BB/P and DL3CC: one QSO on 40 m and 80 m (band-mismatch, both 0), and
// each holds one confirmed QSO with DL1AA/P: DL2BB/P 4 points x 1, DL3CC
// (fixed, worked a portable) 4 x 1; DL3CC is a checklog.
const char* const kLogA =
    "START-OF-LOG: 3.0\n"
    "CONTEST: IARU-FD-R1-DARC-CW\n"
    "CALLSIGN: DL1AA/P\n"
    "CATEGORY-STATION: PORTABLE\n"
    "CATEGORY-OPERATOR: MULTI-OP\n"
    "CATEGORY-POWER: LOW\n"
    "CLAIMED-SCORE: 16\n"
    "QSO:  7010 CW 2026-06-06 1500 DL1AA/P    599 001  DL2BB/P    599 001\n"
    "QSO:  7012 CW 2026-06-06 1510 DL1AA/P    599 002  DL3CD      599 007\n"
    "QSO:  3550 CW 2026-06-06 1600 DL1AA/P    599 003  OE9ZZ      599 001\n"
    "END-OF-LOG:\n";
// This log states neither power nor a claimed score, which gives null for both in the JSON and
// "unstated" in the ranking category. Its first QSO is a minute later than the same QSO in kLogA,
// so it is confirmed with the default window of 5 but not with a window of 0.
const char* const kLogB =
    "START-OF-LOG: 3.0\n"
    "CONTEST: IARU-FD-R1-DARC-CW\n"
    "CALLSIGN: DL2BB/P\n"
    "CATEGORY-STATION: PORTABLE\n"
    "CATEGORY-OPERATOR: SINGLE-OP\n"
    "QSO:  7010 CW 2026-06-06 1501 DL2BB/P    599 001  DL1AA/P    599 001\n"
    "QSO:  7020 CW 2026-06-06 1530 DL2BB/P    599 002  DL3CC      599 004\n"
    "END-OF-LOG:\n";
// The 1510 QSO is the other side of kLogA's QSO with DL3CD: same minute, same frequency, serial
// numbers 007 and 002 on both sides, and a call one letter off. That makes it a busted call for
// DL1AA/P, while DL3CC, who copied correctly, keeps it as confirmed.
const char* const kLogC =
    "START-OF-LOG: 3.0\n"
    "CONTEST: IARU-FD-R1-DARC-CW\n"
    "CALLSIGN: DL3CC\n"
    "CATEGORY-STATION: FIXED\n"
    "CATEGORY-OPERATOR: CHECKLOG\n"
    "QSO:  7012 CW 2026-06-06 1510 DL3CC      599 007  DL1AA/P    599 002\n"
    "QSO:  3550 CW 2026-06-06 1530 DL3CC      599 004  DL2BB/P    599 002\n"
    "END-OF-LOG:\n";

// The names are relative, so a test constructs its ContestDir before calling this. They also come
// back as the "file" values in the results.
void writeContest() {
  writeFile("a.log", kLogA);
  writeFile("b.log", kLogB);
  writeFile("c.log", kLogC);
}

TEST(RunFdcross, TheJsonObjectOfAContest) {
  ContestDir dir;
  writeContest();
  CrossRun run = runCross({"--json", "a.log", "b.log", "c.log"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(
      run.out,
      "{\"part\": \"CW\", \"year\": 2026, \"window\": 5, \"entries\": ["
      "{\"call\": \"DL1AA/P\", \"file\": \"a.log\", \"station\": "
      "\"portable\", \"operator\": \"MULTI-OP\", \"power\": \"LOW\", "
      "\"claimed\": 16, \"claimed-by-fdcheck\": 16, \"score\": 12, "
      "\"points\": 6, \"multipliers\": 2, \"qsos\": 3, \"confirmed\": 1, "
      "\"clock-offset\": 0, \"judged\": ["
      "{\"line\": 9, \"verdict\": \"busted-call\", \"call\": \"DL3CD\", "
      "\"band\": \"40\", \"time\": \"2026-06-06 15:10\", \"other-call\": "
      "\"DL3CC\", \"other-line\": 6}, "
      "{\"line\": 10, \"verdict\": \"unique\", \"call\": \"OE9ZZ\", "
      "\"band\": \"80\", \"time\": \"2026-06-06 16:00\", \"other-call\": "
      "null, \"other-line\": null}]}, "
      "{\"call\": \"DL2BB/P\", \"file\": \"b.log\", \"station\": "
      "\"portable\", \"operator\": \"SINGLE-OP\", \"power\": null, "
      "\"claimed\": null, \"claimed-by-fdcheck\": 6, \"score\": 4, "
      "\"points\": 4, \"multipliers\": 1, \"qsos\": 2, \"confirmed\": 1, "
      "\"clock-offset\": 0, \"judged\": ["
      "{\"line\": 7, \"verdict\": \"band-mismatch\", \"call\": \"DL3CC\", "
      "\"band\": \"40\", \"time\": \"2026-06-06 15:30\", \"other-call\": "
      "\"DL3CC\", \"other-line\": 7}]}, "
      "{\"call\": \"DL3CC\", \"file\": \"c.log\", \"station\": \"fixed\", "
      "\"operator\": \"CHECKLOG\", \"power\": null, \"claimed\": null, "
      "\"claimed-by-fdcheck\": 16, \"score\": 4, \"points\": 4, "
      "\"multipliers\": 1, \"qsos\": 2, \"confirmed\": 1, "
      "\"clock-offset\": 0, \"judged\": ["
      "{\"line\": 7, \"verdict\": \"band-mismatch\", \"call\": \"DL2BB/P\", "
      "\"band\": \"80\", \"time\": \"2026-06-06 15:30\", \"other-call\": "
      "\"DL2BB/P\", \"other-line\": 7}]}], "
      "\"other-contest\": [], \"replaced\": [], \"refused\": []}\n");
}

TEST(RunFdcross, PenaltyAndWindowFromTheCommandLine) {
  ContestDir dir;
  writeContest();
  // Twice the busted call's 2 points off DL1AA/P's 4 on 40 m leave 0 there;
  // the unique's 2 on 80 m stand, with both multipliers.
  CrossRun run =
      runCross({"--json", "--penalty", "2", "a.log", "b.log", "c.log"});
  // The remaining 2 points x 2 multipliers make 4, against 12 without the option. The
  // claimed-by-fdcheck value stays at 16, since the penalty belongs to the cross-check alone.
  EXPECT_NE(run.out.find("\"call\": \"DL1AA/P\", \"file\": \"a.log\", "
                         "\"station\": \"portable\", \"operator\": "
                         "\"MULTI-OP\", \"power\": \"LOW\", \"claimed\": "
                         "16, \"claimed-by-fdcheck\": 16, \"score\": 4, "
                         "\"points\": 2, \"multipliers\": 2"),
            std::string::npos)
      << run.out;
  // With no minute between the sides, DL1AA/P's and DL2BB/P's QSO a minute
  // apart is in neither log.
  run = runCross({"--json", "--window", "0", "a.log", "b.log", "c.log"});
  EXPECT_NE(run.out.find("\"window\": 0"), std::string::npos);
  // The verdict is nil and not unique because DL2BB/P is itself an entry whose log can be
  // consulted. The matching check below looks at the same QSO from the other side.
  EXPECT_NE(run.out.find("{\"line\": 8, \"verdict\": \"nil\", \"call\": "
                         "\"DL2BB/P\""),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("{\"line\": 6, \"verdict\": \"nil\", \"call\": "
                         "\"DL1AA/P\""),
            std::string::npos)
      << run.out;
}

// One directory holds each kind of thing that can turn up beside valid entries: a superseded log,
// a log of the other part, a text that is no log, a contest kept as a directory and an empty
// directory. Each must land in the right list of the JSON.
TEST(RunFdcross, ADirectoryOfEntriesLeavesOutWhatIsNoEntryOfTheContest) {
  ContestDir dir;
  std::filesystem::create_directory("entries");
  writeFile("entries/a.log", kLogA);
  writeFile("entries/b.log", kLogB);
  writeFile("entries/c.log", kLogC);
  writeFile("entries/notes.txt", "Thanks for the contest!\n");
  // An older log of DL2BB/P, and one of the SSB part.
  std::string older = kLogB;
  // "1530" occurs once in kLogB, as the time of the second QSO. The replacement has the same
  // length, so the log stays well formed and differs from b.log by one minute.
  older.replace(older.find("1530"), 4, "1531");
  writeFile("entries/a-first.log", older);
  auto now = std::filesystem::last_write_time("entries/b.log");
  // The age is set explicitly, since files written one after another may get equal or nearly equal
  // times. The value in now is used again below to make the tie.
  std::filesystem::last_write_time("entries/a-first.log",
                                   now - std::chrono::hours(1));
  writeFile("entries/ssb.log",
            "START-OF-LOG: 3.0\nCONTEST: IARU-FD-R1-DARC-SSB\n"
            "CALLSIGN: DL4DD\n"
            "QSO: 7080 PH 2026-09-05 1300 DL4DD 59 001 DL1AA/P 59 001\n"
            "END-OF-LOG:\n");
  // A CT contest directory among the entries is one entry.
  const std::string samples = std::string(TAVO_SOURCE_DIR) + "/samples/";
  std::filesystem::create_directory("entries/ct");
  std::filesystem::copy_file(samples + "listing-CW.ALL",
                             "entries/ct/FDCW26.ALL");
  std::filesystem::copy_file(samples + "binlog-CW.BIN",
                             "entries/ct/fdcw26.bin");
  // An empty directory is neither an entry nor a refusal; the exact "refused" list below would
  // show it otherwise.
  std::filesystem::create_directory("entries/other");
  CrossRun run = runCross({"--json", "entries"});
  // A refused file does not fail the run as long as entries remain.
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("{\"call\": \"DL0KFD/P\", \"file\": \"entries/ct\""),
            std::string::npos);
  EXPECT_NE(run.out.find("\"file\": \"entries/b.log\""), std::string::npos);
  EXPECT_EQ(run.out.find("\"file\": \"entries/a-first.log\""),
            std::string::npos);
  // The text runs to the closing brace, so the three lists hold these names and no others.
  EXPECT_NE(
      run.out.find("\"other-contest\": [\"entries/ssb.log\"], "
                   "\"replaced\": [\"entries/a-first.log\"], \"refused\": "
                   "[{\"file\": \"entries/notes.txt\", \"message\": "
                   "\"entries/notes.txt: neither a Cabrillo log nor an ADIF "
                   "file\"}]}\n"),
      std::string::npos)
      << run.out;

  // Of two changed at the same moment, the last in name order counts.
  std::filesystem::last_write_time("entries/a-first.log", now);
  // b.log is named first here, so a rule that took the last one given would replace it instead. By
  // name "a-first.log" comes before "b.log", and b.log stays the entry.
  run = runCross({"--json", "entries/b.log", "entries/a-first.log"});
  EXPECT_NE(run.out.find("\"replaced\": [\"entries/a-first.log\"]"),
            std::string::npos)
      << run.out;
  // --part chooses the other contest.
  run = runCross({"--json", "--part", "ssb", "entries"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("{\"part\": \"SSB\", \"year\": 2026, "
                         "\"window\": 5, \"entries\": [{\"call\": \"DL4DD\""),
            std::string::npos)
      << run.out;
}

TEST(RunFdcross, OutWritesTheResultsAndAReportPerEntry) {
  ContestDir dir;
  writeContest();
  // The test does not create "results"; the run makes the directory itself.
  CrossRun run = runCross({"--out", "results", "a.log", "b.log", "c.log"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Contest:  Field Day CW 2026\n"), std::string::npos);
  // The logs stay as they were.
  EXPECT_EQ(readFile("a.log"), kLogA);
  EXPECT_EQ(readFile("c.log"), kLogC);
  std::string csv = readFile("results/results.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "call,file,station,operator,power,category,claimed,"
            "claimed_by_fdcheck,score,points,multipliers,qsos,confirmed,"
            "portable_mismatch,bad_exchange,busted_call,band_mismatch,nil,"
            "unique,clock_offset");
  // The seven counts after the 3 QSOs are in verdict order: 1 confirmed, 1 busted call, 1 unique
  // and 0 for the rest, which add up to 3. The last 0 is the clock offset.
  EXPECT_NE(csv.find("\nDL1AA/P,a.log,portable,MULTI-OP,LOW,portable "
                     "MULTI-OP LOW,16,16,12,6,2,3,1,0,0,1,0,0,1,0\n"),
            std::string::npos)
      << csv;
  // The unstated power is an empty field, and the category is just "checklog" without station or
  // operator.
  EXPECT_NE(csv.find("\nDL3CC,c.log,fixed,CHECKLOG,,checklog,"),
            std::string::npos);
  // A checklog is ranked nowhere.
  std::string results = readFile("results/results.txt");
  EXPECT_NE(results.find("portable MULTI-OP LOW\n"), std::string::npos);
  EXPECT_NE(results.find("portable SINGLE-OP unstated\n"), std::string::npos);
  EXPECT_EQ(results.find("DL3CC"), std::string::npos);
  // The slash of the call becomes a hyphen in the report's file name, as it would otherwise name a
  // subdirectory.
  std::string report = readFile("results/DL1AA-P.txt");
  EXPECT_NE(report.find("busted-call: likely DL3CC"), std::string::npos);
  EXPECT_NE(report.find("Checked score:  12 (6 points x 2 multipliers)"),
            std::string::npos);
  // DL3CC learns that DL1AA/P copied its call wrong.
  EXPECT_NE(readFile("results/DL3CC.txt").find("DL1AA/P"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists("results/DL2BB-P.txt"));
}

TEST(RunFdcross, UsageAndInputsThatFail) {
  ContestDir dir;
  writeFile("notes.txt", "no log\n");
  // No a.log exists while these cases run, yet the bad option values give status 2 and not 1: the
  // options are judged before the inputs are read. In the last case the arguments are fine but
  // none of the inputs is an entry, hence status 1.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;  // the start of standard error
  } runs[] = {
      {{"--window", "x", "a.log"},
       2,
       "fdcross: --window takes minutes from 0 to 1440, not 'x'"},
      {{"--penalty", "11", "a.log"},
       2,
       "fdcross: --penalty takes a whole number from 0 to 10, not '11'"},
      {{"--part", "RTTY", "a.log"},
       2,
       "fdcross: --part takes CW or SSB, not 'RTTY'"},
      {{}, 2, "fdcross: no entry given"},
      {{"notes.txt", "missing.log"},
       1,
       "fdcross: notes.txt: neither a Cabrillo log nor an ADIF file\n"},
  };
  for (const auto& r : runs) {
    CrossRun run = runCross(r.args);
    EXPECT_EQ(run.status, r.status) << r.err;
    // Only the start is compared, because a usage hint or the message for a further file may
    // follow.
    EXPECT_EQ(run.err.substr(0, r.err.size()), r.err);
  }
  // A log named as an entry's report stays: nothing is written.
  writeFile("DL2BB-P.txt", kLogB);
  writeFile("a.log", kLogA);
  // With "." as the output directory, the report for DL2BB/P would be DL2BB-P.txt, which is also
  // an input of this run.
  CrossRun over = runCross({"--out", ".", "a.log", "DL2BB-P.txt"});
  EXPECT_EQ(over.status, 2);
  EXPECT_EQ(over.err.substr(0, over.err.find(" (see")),
            "fdcross: --out . would overwrite DL2BB-P.txt");
  EXPECT_EQ(readFile("DL2BB-P.txt"), kLogB);
  // The absence of results.txt shows that the clash is found before the first output is written,
  // not on reaching the report concerned.
  EXPECT_FALSE(std::filesystem::exists("results.txt"));
  CrossRun help = runCross({"-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, fdcrossUsageText());
  CrossRun version = runCross({"--version"});
  EXPECT_EQ(version.out.substr(0, version.out.find('\n')),
            "fdcross " TAVO_VERSION);
}

/// The fields of a line of comma-separated values without quotes.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  // getline gives no field after a final comma, so "a,b," would yield two fields instead of three,
  // and a row with an empty last column would fail the size check against the header.
  if (line.ends_with(',')) fields.push_back("");
  return fields;
}

// Compares the results with two recorded files: truth.csv, with one line per judged QSO, and
// scores.csv, with one line per call.
TEST(RunFdcross, TheSampleContestScoresAsItsRecordedMistakesMakeIt) {
  const std::string contest = std::string(TAVO_SOURCE_DIR) + "/samples/contest";
  ContestDir dir;
  CrossRun run = runCross({"--out", "results", contest + "/logs"});
  // Stops here on failure, since the rest reads the results this run writes.
  ASSERT_EQ(run.status, 0) << run.err;
  // The verdicts each file should get, counted from the recorded mistakes.
  std::map<std::string, std::map<std::string, int>> recorded;
  std::stringstream truth(readFile(contest + "/truth.csv"));
  std::string line;
  std::getline(truth, line);
  while (std::getline(truth, line)) {
    std::vector<std::string> f = fieldsOf(line);
    // The key is built to equal the "file" column, which holds the path as reached from the
    // directory given to the run. A count starts at 0 when its key is first used.
    ++recorded[contest + "/" + f[0]][f[2]];
  }
  std::map<std::string, std::string> scores;  // call: points,mults,score
  std::stringstream stated(readFile(contest + "/scores.csv"));
  std::getline(stated, line);
  while (std::getline(stated, line)) {
    // Splits at the first comma only, so the value stays one string of points, multipliers and
    // score.
    scores[line.substr(0, line.find(','))] = line.substr(line.find(',') + 1);
  }
  std::stringstream csv(readFile("results/results.csv"));
  std::getline(csv, line);
  std::vector<std::string> header = fieldsOf(line);
  size_t rows = 0;
  while (std::getline(csv, line)) {
    std::vector<std::string> f = fieldsOf(line);
    // Has to stop the test on a mismatch, because the fixed column numbers below would read past a
    // short row.
    ASSERT_EQ(f.size(), header.size()) << line;
    ++rows;
    SCOPED_TRACE(f[0]);
    // The results give the score in column 8, before points and multipliers in 9 and 10, so the
    // order is changed to that of scores.csv. A call unknown there compares with an empty string
    // and fails.
    EXPECT_EQ(f[9] + "," + f[10] + "," + f[8], scores[f[0]]);
    const char* verdicts[] = {"confirmed",     "portable-mismatch",
                              "bad-exchange",  "busted-call",
                              "band-mismatch", "nil",
                              "unique"};
    for (size_t v = 0; v < std::size(verdicts); ++v) {
      // The names in verdicts must keep the column order: confirmed is column 12 and unique, with
      // v = 6, is column 18. A verdict never recorded for a file reads as 0, which is the expected
      // count.
      EXPECT_EQ(std::stoi(f[12 + v]), recorded[f[1]][verdicts[v]])
          << verdicts[v];
    }
  }
  // Catches a call that has a stated score but no row in the results, which the loop over the rows
  // cannot notice.
  EXPECT_EQ(rows, scores.size());
}

// The other tests call runFdcross directly; this one starts the executable, so status and output
// pass through a real process exit.
TEST(RunFdcross, TheBuiltProgramEndsWithItsStatus) {
  const std::string fdcross = builtProgram("fdcross");
  ProgramRun help = runAndCollect(fdcross, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, fdcrossUsageText());
  ProgramRun bad = runAndCollect(fdcross, {"--no-such-option", "x.log"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("(see 'fdcross --help')"), std::string::npos)
      << bad.err;
}

}  // namespace
