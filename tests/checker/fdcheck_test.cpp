// The real fdcheck program: its outputs, files and exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "tests/checker/checker_support.h"
#include "tests/support/program.h"

namespace {

// Runs fdcheck with the arguments in the current directory.
ProgramRun fdcheck(const std::vector<std::string>& args) {
  return runAndCollect(builtProgram("fdcheck"), args);
}

// The fixed country file that most expected scores rest on. Tests pass it with --cty even where a
// packaged file may be installed, so their results do not change with the machine. It is set at
// static initialisation, before the first test runs.
const std::string kCty = checkerFixture("cty.dat");

// Joins the six band objects in the order the report writes them, 160 down to 10. Callers compare
// the whole output as one string, so the order of the bands and each blank after a colon or comma
// are part of what is checked. The arguments go in as they are and must already be JSON objects,
// such as kNone.
std::string bandsJson(const char* b160, const char* b80, const char* b40,
                      const char* b20, const char* b15, const char* b10) {
  return std::string("\"bands\": {\"160\": ") + b160 + ", \"80\": " + b80 +
         ", \"40\": " + b40 + ", \"20\": " + b20 + ", \"15\": " + b15 +
         ", \"10\": " + b10 + "}";
}

// A band without a counted QSO is still written, with three zeros, so a test has to name it too
// rather than leave it out.
constexpr const char* kNone =
    "{\"qsos\": 0, \"points\": 0, \"multipliers\": 0}";

/// The notes on the entry's class when the log and the command line give
/// neither tag.
constexpr const char* kNoClassJson =
    "{\"tag\": \"CATEGORY-OPERATOR\", \"reason\": \"missing\", \"text\": "
    "\"The entry does not say who operated; give --operator SINGLE-OP, "
    "MULTI-OP or CHECKLOG, or a CATEGORY-OPERATOR line in the --header "
    "file.\"}, {\"tag\": \"CATEGORY-POWER\", \"reason\": \"missing\", "
    "\"text\": \"The entry does not say its power; give --power QRP, LOW or "
    "HIGH, or a CATEGORY-POWER line in the --header file.\"}";

/// A JSON list of the 24 hours of the period, 0 but for the hours given.
std::string hourList(const std::map<int, int>& counts) {
  // The keys are hours since the start of the period, not hours of the clock: with a start at
  // 15:00, key 0 is 15:00 to 15:59 and key 9 is the first hour after midnight. {{0, 1}, {1, 1}}
  // gives "[1, 1, 0, ..., 0]" with 24 numbers, and {} gives 24 zeros. A key outside 0 to 23 is
  // passed over without a word, so a wrong key shows up as a missing count.
  std::string list = "[";
  for (int h = 0; h < 24; ++h) {
    if (h > 0) list += ", ";
    // The map is const, so operator[] cannot be used on it; contains comes first because at would
    // throw for an hour that is not given.
    list += std::to_string(counts.contains(h) ? counts.at(h) : 0);
  }
  return list + "]";
}

// The arguments are finished lists from hourList, in the same band order as in bandsJson.
// Exchanging two of them would move the counts to another band without any complaint from the
// compiler, as all six have the same type.
std::string hoursJson(const std::string& b160, const std::string& b80,
                      const std::string& b40, const std::string& b20,
                      const std::string& b15, const std::string& b10) {
  return "\"hours\": {\"160\": " + b160 + ", \"80\": " + b80 +
         ", \"40\": " + b40 + ", \"20\": " + b20 + ", \"15\": " + b15 +
         ", \"10\": " + b10 + "}";
}

/// The "period" of CW 2026.
constexpr const char* kCw2026 =
    "\"period\": {\"start\": \"2026-06-06 15:00\", \"end\": "
    "\"2026-06-07 14:59\"}";

/// The JSON object without the "line" of each flagged QSO and warning and
/// the "repeats" of each duplicate: those are the lines of each file, so a
/// log and the entry written from it differ there alone.
std::string withoutLines(const std::string& json) {
  // The match starts at the comma before the key, so what is left is still well formed: {"qso": 3,
  // "line": 7, "call": ...} becomes {"qso": 3, "call": ...}. A "lines" list stays, because the
  // pattern wants the closing quote right after "line". The raw string needs its own delimiter
  // "re", since the pattern holds a bracket followed by a quote, which would end a plain R"(
  // string. The same keys inside "messages" go as well.
  return std::regex_replace(json, std::regex(R"re(, "(line|repeats)": \d+)re"),
                            "");
}

/// Each band's list in "hours" sums to its "qsos" under "bands", and has 24
/// counts.
void expectHoursSumToQsos(const std::string& json) {
  // Each band's name is a key twice in the report, once for an object under "bands" and once for a
  // list under "hours"; the bracket after the colon tells the two apart. The ASSERT macros leave
  // this helper only, so a caller goes on after a failure here, and they need the helper to return
  // void.
  for (const char* band : {"160", "80", "40", "20", "15", "10"}) {
    std::smatch qsos;
    ASSERT_TRUE(std::regex_search(
        json, qsos,
        std::regex(std::string("\"") + band + R"(": \{"qsos": (\d+))")))
        << band;
    std::smatch hours;
    ASSERT_TRUE(std::regex_search(
        json, hours,
        std::regex(std::string("\"") + band + R"(": \[([0-9, ]*)\])")))
        << band;
    // The list is cut at its commas and each piece goes to stoi, which skips the blank in front of
    // the number: "1, 0, 2" gives "1", " 0" and " 2", a sum of 3 from 3 counts. The count n is
    // checked apart from the sum, because a list that lost a zero hour would still add up.
    std::istringstream counts(hours[1].str());
    int sum = 0;
    int n = 0;
    for (std::string count; std::getline(counts, count, ',');) {
      sum += std::stoi(count);
      ++n;
    }
    EXPECT_EQ(n, 24) << band;
    EXPECT_EQ(sum, std::stoi(qsos[1].str())) << band;
  }
}

/// The duplicate of the worked examples: QSO 3 on 40 m repeats QSO 2.
constexpr const char* kDuplicateJson =
    "{\"qso\": 3, \"line\": 7, \"call\": \"DL1ABC\", \"reason\": "
    "\"duplicate\", \"time\": \"2026-06-06 15:20\", \"band\": \"40\", "
    "\"sent\": \"599 003\", \"received\": \"599 013\", \"repeats\": 6}";

/// The messages of the worked examples: the class missing, the duplicate.
constexpr const char* kWorkedMessages =
    "\"messages\": [{\"code\": \"missing-category-operator\", \"values\": "
    "{\"tag\": \"CATEGORY-OPERATOR\"}}, {\"code\": "
    "\"missing-category-power\", \"values\": {\"tag\": \"CATEGORY-POWER\"}}, "
    "{\"code\": \"duplicate\", \"values\": {\"qso\": 3, \"line\": 7, "
    "\"call\": \"DL1ABC\", \"repeats\": 6}}]";

// Compares the whole JSON object of two worked examples, one of a portable and one of a fixed
// station. The expected results differ in the call, the station kind and the points: 2 + 8 + 9 =
// 19 points times 3 multipliers is 57 for the portable one, 0 + 4 + 6 = 10 times 3 is 30 for the
// fixed one. The multipliers are added up per band, and the flagged duplicate is not among the 6
// QSOs counted. As the text is compared byte by byte, a new key or another order of keys breaks
// both halves.
TEST(Fdcheck, WorkedExamplesAsJson) {
  ContestDir dir;
  ProgramRun portable =
      fdcheck({"--json", "--cty", kCty, checkerFixture("worked-portable.log")});
  EXPECT_EQ(portable.status, 0) << portable.err;
  EXPECT_EQ(portable.err, "");
  EXPECT_EQ(
      portable.out,
      "{\"call\": \"DK1ABC/P\", \"part\": \"CW\", \"year\": 2026, "
      "\"station\": \"portable\", " +
          bandsJson(kNone, "{\"qsos\": 1, \"points\": 2, \"multipliers\": 1}",
                    "{\"qsos\": 3, \"points\": 8, \"multipliers\": 1}",
                    "{\"qsos\": 2, \"points\": 9, \"multipliers\": 1}", kNone,
                    kNone) +
          ", \"qsos\": 6, \"points\": 19, \"multipliers\": 3, "
          "\"score\": 57, \"flagged\": [" +
          kDuplicateJson + "], \"warnings\": [], \"header\": [" + kNoClassJson +
          "], \"log\": [], " + kCw2026 + ", " +
          hoursJson(hourList({}), hourList({{0, 1}}), hourList({{0, 3}}),
                    hourList({{0, 1}, {1, 1}}), hourList({}), hourList({})) +
          ", " + kWorkedMessages + "}\n");

  // The country file is given in the joined form --cty=FILE here and as a word of its own above,
  // so both ways of writing a long option are run.
  ProgramRun fixed =
      fdcheck({"--json", "--cty=" + kCty, checkerFixture("worked-fixed.log")});
  EXPECT_EQ(fixed.status, 0) << fixed.err;
  EXPECT_EQ(
      fixed.out,
      "{\"call\": \"DK1ABC\", \"part\": \"CW\", \"year\": 2026, "
      "\"station\": \"fixed\", " +
          bandsJson(kNone, "{\"qsos\": 1, \"points\": 0, \"multipliers\": 1}",
                    "{\"qsos\": 3, \"points\": 4, \"multipliers\": 1}",
                    "{\"qsos\": 2, \"points\": 6, \"multipliers\": 1}", kNone,
                    kNone) +
          ", \"qsos\": 6, \"points\": 10, \"multipliers\": 3, "
          "\"score\": 30, \"flagged\": [" +
          kDuplicateJson + "], \"warnings\": [], \"header\": [" + kNoClassJson +
          "], \"log\": [], " + kCw2026 + ", " +
          hoursJson(hourList({}), hourList({{0, 1}}), hourList({{0, 3}}),
                    hourList({{0, 1}, {1, 1}}), hourList({}), hourList({})) +
          ", " + kWorkedMessages + "}\n");
}

// Checks the complete text report of a small log in which two QSOs count and two are flagged. The
// QSO with DL1ABC brings 2 points on 40 m and the one with K1ABC 3 points on 20 m, so the score is
// 5 x 2 = 10. K1ABC's report of 59 in a CW log gives a warning but leaves the QSO counted, whereas
// the unknown prefix and the line without a received call are flagged and score nothing. Only the
// malformed one of the two flagged QSOs is named as left out of a written entry.
TEST(Fdcheck, TextResultWithFlagsAndWarnings) {
  ContestDir dir;
  writeFile("log.cbr",
            "START-OF-LOG: 3.0\n"
            "CALLSIGN: DK1ABC/P\n"
            "QSO:  7010 CW 2026-06-06 1500 DK1ABC/P 599 1 DL1ABC 599 1\n"
            "QSO:  7010 CW 2026-06-06 1501 DK1ABC/P 599 2 XX1ABC 599 2\n"
            "QSO: 14010 CW 2026-06-06 1502 DK1ABC/P 599 3 K1ABC 59 3\n"
            "QSO:  7010 CW 2026-06-06 1503 DK1ABC/P 599 4\n"
            "END-OF-LOG:\n");
  // The own call is given in small letters and expected in capitals in the report, so the option
  // is brought to the same form as a call in the log.
  ProgramRun r = fdcheck({"--cty", kCty, "--call", "dk1abc/p", "log.cbr"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Call:     DK1ABC/P\n"
            "Part:     CW 2026, portable station\n"
            "Period:   2026-06-06 15:00 to 2026-06-07 14:59 UTC\n"
            "\n"
            "Band    QSOs  Points  Multipliers\n"
            "160 m      0       0            0\n"
            " 80 m      0       0            0\n"
            " 40 m      1       2            1\n"
            " 20 m      1       3            1\n"
            " 15 m      0       0            0\n"
            " 10 m      0       0            0\n"
            "Total      2       5            2\n"
            "Score: 5 points x 2 multipliers = 10\n"
            "\n"
            "Flagged QSOs (2):\n"
            "  line 4: XX1ABC: unknown-country\n"
            "  line 6: (no call): malformed\n"
            "\n"
            "Warnings (1):\n"
            "  line 5: K1ABC: exchange\n"
            "\n"
            "Header:\n"
            "  CATEGORY-OPERATOR: missing\n"
            "  CATEGORY-POWER: missing\n"
            "\n"
            "Log:\n"
            "  dropped: A written Cabrillo entry leaves out 1 malformed QSO, "
            "which the flagged list names.\n");
}

// The period's first and last minute count in hours 0 and 23, the minutes
// just outside it are flagged; flagged QSOs and warnings give their lines
// in the file, which are not their numbers in the log.
TEST(Fdcheck, PeriodHoursAndLinesAsJson) {
  ContestDir dir;
  writeFile("log.cbr",
            "START-OF-LOG: 3.0\n"
            "CONTEST: IARU-FD-R1-DARC-CW\n"
            "CALLSIGN: DK1ABC/P\n"
            "CATEGORY-OPERATOR: SINGLE-OP\n"
            "CATEGORY-POWER: LOW\n"
            "QSO:  7010 CW 2026-06-06 1500 DK1ABC/P 599 1 DL1ABC 599 1\n"
            "QSO:  7010 CW 2026-06-06 1459 DK1ABC/P 599 2 DL2ABC 599 2\n"
            "QSO: 14010 CW 2026-06-07 1459 DK1ABC/P 599 3 K1ABC 59 3\n"
            "QSO:  3550 CW 2026-06-07 1500 DK1ABC/P 599 4 DL3ABC 599 4\n"
            "QSO:  3550 CW 2026-06-06 2159 DK1ABC/P 599 5 DL4ABC/P 599 5\n"
            "QSO:  3560 CW 2026-06-06 2200 DK1ABC/P 599 6 DL5ABC 599 6\n"
            "QSO:  3560 CW 2026-06-06 2210 DK1ABC/P 599 7 DL5ABC 599 7\n"
            "END-OF-LOG:\n");
  ProgramRun r = fdcheck({"--json", "--cty", kCty, "log.cbr"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The hours count from 15:00: 21:59 is 6 hours 59 minutes later and falls in hour 6, 22:00 in
  // hour 7, and 14:59 of the next day in hour 23. On 80 m the portable DL4ABC/P brings 4 points
  // and DL5ABC 2, so the total is 6 + 2 + 3 = 11 points times 3 multipliers, 33. "flagged" and
  // "warnings" are separate lists, while "messages" mixes the two in the order of the log, with
  // the warning of QSO 3 between the flags of QSOs 2 and 4.
  EXPECT_EQ(
      r.out,
      "{\"call\": \"DK1ABC/P\", \"part\": \"CW\", \"year\": 2026, "
      "\"station\": \"portable\", " +
          bandsJson(kNone, "{\"qsos\": 2, \"points\": 6, \"multipliers\": 1}",
                    "{\"qsos\": 1, \"points\": 2, \"multipliers\": 1}",
                    "{\"qsos\": 1, \"points\": 3, \"multipliers\": 1}", kNone,
                    kNone) +
          ", \"qsos\": 4, \"points\": 11, \"multipliers\": 3, "
          "\"score\": 33, \"flagged\": ["
          "{\"qso\": 2, \"line\": 7, \"call\": \"DL2ABC\", "
          "\"reason\": \"outside-period\", \"time\": \"2026-06-06 14:59\", "
          "\"band\": \"40\", \"sent\": \"599 2\", \"received\": \"599 2\"}, "
          "{\"qso\": 4, \"line\": 9, \"call\": \"DL3ABC\", "
          "\"reason\": \"outside-period\", \"time\": \"2026-06-07 15:00\", "
          "\"band\": \"80\", \"sent\": \"599 4\", \"received\": \"599 4\"}, "
          "{\"qso\": 7, \"line\": 12, \"call\": \"DL5ABC\", "
          "\"reason\": \"duplicate\", \"time\": \"2026-06-06 22:10\", "
          "\"band\": \"80\", \"sent\": \"599 7\", \"received\": \"599 7\", "
          "\"repeats\": 11}], "
          "\"warnings\": [{\"qso\": 3, \"line\": 8, \"call\": \"K1ABC\", "
          "\"reason\": \"exchange\", \"time\": \"2026-06-07 14:59\", "
          "\"band\": \"20\", \"sent\": \"599 3\", \"received\": \"59 3\"}], "
          "\"header\": [], \"log\": [], "
          "\"period\": {\"start\": \"2026-06-06 15:00\", "
          "\"end\": \"2026-06-07 14:59\"}, "
          "\"hours\": {"
          "\"160\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
          "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "
          "\"80\": [0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, "
          "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "
          "\"40\": [1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
          "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "
          "\"20\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
          "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1], "
          "\"15\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
          "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "
          "\"10\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
          "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}, "
          "\"messages\": ["
          "{\"code\": \"outside-period\", \"values\": {\"qso\": 2, "
          "\"line\": 7, \"call\": \"DL2ABC\"}}, "
          "{\"code\": \"exchange\", \"values\": {\"qso\": 3, \"line\": 8, "
          "\"call\": \"K1ABC\"}}, "
          "{\"code\": \"outside-period\", \"values\": {\"qso\": 4, "
          "\"line\": 9, \"call\": \"DL3ABC\"}}, "
          "{\"code\": \"duplicate\", \"values\": {\"qso\": 7, \"line\": 12, "
          "\"call\": \"DL5ABC\", \"repeats\": 11}}]}\n");
}

// Runs one bad command line or unusable file after another and checks status, message and silence
// on standard output. Status 1 goes with an input or output that cannot be used, status 2 with a
// command line that has to be changed; a log without an own call belongs to the second kind, since
// --call cures it. After the table it looks for leftovers of the failed writes and then checks the
// texts of --help and --version.
TEST(Fdcheck, ExitStatusesAndMessages) {
  ContestDir dir;
  writeFile("empty-cty.dat", "\n\n");
  writeFile("notes.txt", "just some notes\n");
  writeFile("nocall.log",
            "START-OF-LOG: 3.0\nQSO: 7010 CW 2026-06-06 1500\nEND-OF-LOG:\n");
  std::filesystem::create_directory("nodir");
  // A FIFO nobody writes to: reading it must not wait for a writer.
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  const std::string log = checkerFixture("worked-portable.log");
  // The rows are independent runs in the same directory. Those with --cabrillo out.cbr must all
  // fail, because the search for leftovers after the loop relies on no row having written that
  // file.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;  // the start of standard error
  } cases[] = {
      {{"--cty", kCty, "missing.log"},
       1,
       "fdcheck: missing.log: No such file or directory\n"},
      {{"--cty", kCty, "notes.txt"},
       1,
       "fdcheck: notes.txt: neither a Cabrillo log nor an ADIF file\n"},
      {{"--cty", "empty-cty.dat", log},
       1,
       "fdcheck: empty-cty.dat: no entity of a cty.dat in it\n"},
      {{"--cty", "missing-cty.dat", log},
       1,
       "fdcheck: missing-cty.dat: No such file or directory\n"},
      {{"--cty", kCty, "fifo"}, 1, "fdcheck: fifo: not a file\n"},
      {{"--cty", "fifo", log}, 1, "fdcheck: fifo: not a file\n"},
      {{"--cty", kCty, "--cabrillo", "out.cbr", "--header", "fifo", log},
       1,
       "fdcheck: fifo: not a file\n"},
      {{"--cty", kCty, "nodir"},
       1,
       "fdcheck: nodir: no listing FD<mode><yy>.ALL in the directory\n"},
      {{"--cty", kCty, "--cabrillo", "missing/out.cbr", log},
       1,
       "fdcheck: missing/out.cbr: No such file or directory\n"},
      {{"--cty", kCty, "--cabrillo", "out.cbr", "--header", "none.txt", log},
       1,
       "fdcheck: none.txt: No such file or directory\n"},
      {{"--cty", kCty, "--cabrillo", "out.cbr", "--header", "notes.txt", log},
       1,
       "fdcheck: notes.txt: line 1 is no \"TAG: value\"\n"},
      {{"--cty", kCty, "nocall.log"},
       2,
       "fdcheck: nocall.log names no own call; give it with --call (see "
       "'fdcheck --help')\n"},
      {{"--cty", kCty}, 2, "fdcheck: no log given (see 'fdcheck --help')\n"},
      {{"--cty", kCty, log, log}, 2, "fdcheck: unexpected argument '"},
      {{"--frobnicate", log},
       2,
       "fdcheck: unrecognized option '--frobnicate' (see 'fdcheck --help')\n"},
      {{"-x", log},
       2,
       "fdcheck: invalid option -- 'x' (see 'fdcheck --help')\n"},
      // An abbreviation of more than one option is none of them.
      {{"--ca", "DK1ABC", log},
       2,
       "fdcheck: unrecognized option '--ca' (see 'fdcheck --help')\n"},
      {{"--json=yes", log},
       2,
       "fdcheck: option '--json' takes no argument (see 'fdcheck --help')\n"},
      // An empty name would leave the output unwritten without a word.
      {{"--cabrillo=", log},
       2,
       "fdcheck: --cabrillo needs the name of a file (see 'fdcheck --help')\n"},
      {{"--sheets", "", log},
       2,
       "fdcheck: --sheets needs the name of a directory (see 'fdcheck "
       "--help')\n"},
      {{"--cty", "", log}, 2, "fdcheck: --cty needs the name of a file"},
      {{"--station", "mobile", log},
       2,
       "fdcheck: --station takes portable or fixed, not 'mobile' (see 'fdcheck "
       "--help')\n"},
      {{"--part", "RTTY", log}, 2, "fdcheck: --part takes CW or SSB"},
      // The own call goes into the written entry's lines: one field only.
      // The message stays one line: a line break in it is shown as "\n".
      {{"--call", "DK1ABC\nQSO:", log},
       2,
       "fdcheck: --call takes one call, not 'DK1ABC\\nQSO:' (see 'fdcheck "
       "--help')\n"},
      {{"--call", "DK1 ABC", log},
       2,
       "fdcheck: --call takes one call, not 'DK1 ABC' (see 'fdcheck "
       "--help')\n"},
      {{"--year", "26", log}, 2, "fdcheck: --year takes a year"},
      {{log, "--cty"},
       2,
       "fdcheck: option '--cty' requires an argument (see 'fdcheck "
       "--help')\n"},
      {{"--cty", kCty, "no\nsuch.log"},
       1,
       "fdcheck: no\\nsuch.log: No such file or directory\n"},
      {{"--header", "h.txt", log},
       2,
       "fdcheck: --header goes with --cabrillo (see 'fdcheck --help')\n"},
      {{"--power", "low", log},
       2,
       "fdcheck: --power goes with --cabrillo (see 'fdcheck --help')\n"},
      {{"--operator", "SINGLE-OP", log},
       2,
       "fdcheck: --operator goes with --cabrillo (see 'fdcheck --help')\n"},
      {{"--cabrillo", "out.cbr", "--operator", "SOLO", log},
       2,
       "fdcheck: --operator takes SINGLE-OP, MULTI-OP or CHECKLOG, not 'SOLO' "
       "(see 'fdcheck --help')\n"},
      {{"--cabrillo", "out.cbr", "--power=", log},
       2,
       "fdcheck: --power takes QRP, LOW or HIGH, not '' (see 'fdcheck "
       "--help')\n"},
  };
  for (const auto& c : cases) {
    ProgramRun r = fdcheck(c.args);
    // The last argument names the row in a failure message; it is mostly the log, so rows that
    // share a log are told apart by the standard error printed with the status.
    std::string what = c.args.back();
    EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
    // Only the start is compared, so a row may stop before the part that depends on the machine,
    // such as the path after "unexpected argument '". A row that gives the whole line, its line
    // break included, checks all of it.
    EXPECT_EQ(r.err.substr(0, std::string(c.message).size()), c.message)
        << what;
    // Exactly one line break in the message, whatever the arguments hold. This is what the rows
    // with a line break in --call or in a file name are for: "DK1ABC\nQSO:" has to come out with a
    // backslash and an n, not as a second line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what;
    EXPECT_EQ(r.out, "") << what;
  }
  // A failed write leaves nothing behind, not even a temporary file.
  EXPECT_FALSE(fileExists("out.cbr"));
  // The name is searched for at any position, so a temporary file that puts something before or
  // after "out.cbr" is found as well as the output itself.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename().string().find("out.cbr"),
              std::string::npos);
  }

  ProgramRun help = fdcheck({"--help"});
  EXPECT_EQ(help.status, 0);
  // The 30 characters are the 28 of the usage line, its line break and the first letter of the
  // next line, so a second usage line or a blank line after the first would be noticed.
  EXPECT_EQ(help.out.substr(0, 30), "Usage: fdcheck [OPTIONS] LOG\nC");
  // The help names -h, as it takes it, and ends with the man page.
  EXPECT_NE(help.out.find("\n  -h, --help "), std::string::npos) << help.out;
  EXPECT_TRUE(help.out.ends_with(" See fdcheck(1).\n")) << help.out;
  EXPECT_EQ(fdcheck({"-h"}).out, help.out);
  ProgramRun version = fdcheck({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version of the whole package, as the other programs print it.
  EXPECT_EQ(version.out,
            "fdcheck 3.3\nPart of TAVO, the Field Day post-processor.\n");
}

// Without --cty, the package's cty.dat or one here, fdcheck says where to
// get one, as fdcty does; a cty.dat here is taken in the package's place.
TEST(Fdcheck, NoCountryFileSaysWhereToGetOne) {
  // The log is a fixture given by its path, so at the first run the test's directory holds no
  // cty.dat that could be picked up. The steps must keep this order: the run without any country
  // file comes first, and only then is a cty.dat written here.
  ContestDir dir;
  const std::string log = checkerFixture("worked-portable.log");
  std::string why;
  ProgramRun none = runWithoutPackagedCty(builtProgram("fdcheck"), {log}, why);
  // A reason in why means that the run without the packaged file could not be set up on this
  // machine. The test is then skipped, since its result would say nothing about fdcheck.
  if (!why.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err,
            "fdcheck: no cty.dat, neither /usr/share/hamradio-files/cty.dat "
            "nor one here: install the package hamradio-files, or give the "
            "file (--cty CTY.DAT)\n");
  EXPECT_EQ(none.out, "");

  // The result with the file found here is compared with one where the same data is named by
  // --cty, so the test needs no expected score of its own and shows that this file was the one
  // read.
  writeFile("cty.dat", readFile(kCty));
  ProgramRun here =
      runWithoutPackagedCty(builtProgram("fdcheck"), {"--json", log}, why);
  EXPECT_EQ(here.status, 0) << here.err;
  EXPECT_EQ(here.out, fdcheck({"--json", "--cty", kCty, log}).out);
}

// A file that is no log says what it is instead, on standard error and,
// under --json, as a code on standard output.
TEST(Fdcheck, RefusalsSayWhatTheFileIs) {
  using namespace std::string_literals;
  // Each file is given twice, without and with --json. Both runs must put the same line on
  // standard error; the JSON adds the code and repeats that line as "text" without the "fdcheck: "
  // in front.
  ContestDir dir;
  const struct {
    const char* name;
    // A std::string and not a const char*, because two rows hold zero bytes. Their literals end in
    // s, which keeps the full length; without it the string would stop at the first zero, and
    // photo.jpg would be 4 bytes long, wide.cbr 3.
    std::string bytes;
    const char* code;
    const char* words;
  } files[] = {
      {"empty.log", "", "empty", "the file is empty"},
      {"blank.log", "\n\n", "empty", "the file is empty"},
      {"photo.jpg", "\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01"s, "binary",
       "a binary file (an image, a program or an archive), not a log"},
      {"wide.cbr", "\xFF\xFES\0T\0A\0R\0T\0"s, "utf-16",
       "a UTF-16 text file, neither a Cabrillo log nor an ADIF file; save it "
       "as UTF-8 or Latin-1"},
      {"notes.txt", "just some notes\n", "not-a-log",
       "neither a Cabrillo log nor an ADIF file"},
  };
  for (const auto& f : files) {
    writeFile(f.name, f.bytes);
    // Built once from the name and the words and used for both forms of the refusal, so the text
    // and the JSON cannot drift apart without a failure here.
    const std::string line = std::string(f.name) + ": " + f.words;
    ProgramRun text = fdcheck({"--cty", kCty, f.name});
    EXPECT_EQ(text.status, 1) << f.name;
    EXPECT_EQ(text.err, "fdcheck: " + line + "\n") << f.name;
    EXPECT_EQ(text.out, "") << f.name;
    ProgramRun json = fdcheck({"--json", "--cty", kCty, f.name});
    EXPECT_EQ(json.status, 1) << f.name;
    EXPECT_EQ(json.err, text.err) << f.name;
    EXPECT_EQ(json.out, std::string("{\"error\": {\"code\": \"") + f.code +
                            "\", \"values\": {\"file\": \"" + f.name +
                            "\", \"text\": \"" + line + "\"}}}\n")
        << f.name;
  }
}

// Every refusal under --json gives its code; the line on standard error
// stays as it is without --json.
TEST(Fdcheck, RefusalsAsJson) {
  // The "text" of a refusal is the line of standard error without the program's name in front and
  // without the pointer to --help at the end. A usage error has no "file" among its values, as no
  // file is at fault.
  ContestDir dir;
  writeFile("nocall.log",
            "START-OF-LOG: 3.0\nQSO: 7010 CW 2026-06-06 1500\nEND-OF-LOG:\n");
  writeFile("empty-cty.dat", "\n\n");
  const std::string log = checkerFixture("worked-portable.log");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {{"--cty", kCty, "nocall.log"},
       2,
       "{\"error\": {\"code\": \"no-call\", \"values\": {\"file\": "
       "\"nocall.log\", \"text\": \"nocall.log names no own call; give it "
       "with --call\"}}}\n"},
      {{"--cty", kCty, "missing.log"},
       1,
       "{\"error\": {\"code\": \"unreadable\", \"values\": {\"file\": "
       "\"missing.log\", \"text\": \"missing.log: No such file or "
       "directory\"}}}\n"},
      {{"--cty", "empty-cty.dat", log},
       1,
       "{\"error\": {\"code\": \"country-file\", \"values\": {\"file\": "
       "\"empty-cty.dat\", \"text\": \"empty-cty.dat: no entity of a cty.dat "
       "in it\"}}}\n"},
      {{"--station", "mobile", log},
       2,
       "{\"error\": {\"code\": \"usage\", \"values\": {\"text\": "
       "\"--station takes portable or fixed, not 'mobile'\"}}}\n"},
  };
  // Each row runs with --json put before its arguments and again without it. The status and
  // standard error must be the same both times; standard output holds the error object in the
  // first run and nothing in the second.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramRun json = fdcheck(args);
    ProgramRun text = fdcheck(c.args);
    EXPECT_EQ(json.status, c.status) << c.args.back();
    EXPECT_EQ(json.out, c.out) << c.args.back();
    EXPECT_EQ(text.status, c.status) << c.args.back();
    EXPECT_EQ(text.out, "") << c.args.back();
    EXPECT_EQ(json.err, text.err) << c.args.back();
  }
}

// Header notes and log notes as messages, with what they name.
TEST(Fdcheck, NotesAsMessages) {
  ContestDir dir;
  writeFile("log.cbr",
            "START-OF-LOG: 3.0\n"
            "CONTEST: CQ-WPX-CW\n"
            "CALLSIGN: DK1ABC/P\n"
            "CALLSIGN: DK2ABC/P\n"
            "CATEGORY-OPERATOR: SINGLE-OP\n"
            "CATEGORY-POWER: LOW\n"
            "QSO:  7010 CW 2026-06-06 1500 DK1ABC/P 599 1 DL1ABC 599 1\n"
            "END-OF-LOG:\n"
            "QSO:  7010 CW 2026-06-06 1501 DK1ABC/P 599 2 DL2ABC 599 2\n");
  ProgramRun r = fdcheck({"--json", "--cty", kCty, "log.cbr"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Although this is a search, it leaves no room for further messages: the wanted text begins at
  // the opening bracket of "messages" and ends with the brackets that close the list and the whole
  // object, followed by the line break.
  EXPECT_NE(
      r.out.find("\"messages\": ["
                 "{\"code\": \"other-contest\", \"values\": {\"tag\": "
                 "\"CONTEST\", \"contest\": \"CQ-WPX-CW\"}}, "
                 "{\"code\": \"repeated-callsign\", \"values\": {\"tag\": "
                 "\"CALLSIGN\", \"count\": 2, \"line\": 3, \"value\": "
                 "\"DK1ABC/P\", \"lines\": [3, 4]}}, "
                 "{\"code\": \"after-end\", \"values\": {\"count\": 1}}]}\n"),
      std::string::npos)
      << r.out;
}

// A log whose lines end with a lone CR, or with CR LF, is the same log: it
// scores as the one with LF line ends, and a flag names the same line.
TEST(Fdcheck, EveryLineEndGivesTheSameResult) {
  ContestDir dir;
  std::string lf = readFile(checkerFixture("worked-portable.log"));
  // The fixture must have plain LF line ends. With a CR already in it, the replacement below would
  // make CR CR LF of a line end, and the test would no longer be about the line ends it names.
  ASSERT_EQ(lf.find('\r'), std::string::npos);
  ProgramRun expected =
      fdcheck({"--cty", kCty, checkerFixture("worked-portable.log")});
  ASSERT_EQ(expected.status, 0) << expected.err;
  // The result used as the measure is itself checked for its score and its flagged line. Without
  // that, a fault that hits every form of the log alike would give equal but wrong outputs and
  // pass.
  ASSERT_NE(expected.out.find("Score: 19 points x 3 multipliers = 57\n"),
            std::string::npos)
      << expected.out;
  ASSERT_NE(expected.out.find("  line 7: DL1ABC: duplicate\n"),
            std::string::npos)
      << expected.out;
  for (const char* end : {"\r", "\r\n"}) {
    std::string text;
    for (char c : lf) text += c == '\n' ? std::string(end) : std::string(1, c);
    writeFile("log.cbr", text);
    ProgramRun r = fdcheck({"--cty", kCty, "log.cbr"});
    EXPECT_EQ(r.status, 0) << r.err;
    // PrintToString shows the line end as an escape in the failure message; printed raw, a CR
    // would garble the terminal's line.
    EXPECT_EQ(r.out, expected.out) << testing::PrintToString(end);
  }
}

// A UTF-8 byte order mark at the start of a log, the country file or the
// header file is no part of it.
TEST(Fdcheck, ALeadingByteOrderMarkIsSkipped) {
  // The ADIF log is tried with and without a header. In ADIF a file whose first character is "<"
  // has no header, so a mark left in front of bom.adi would change how its start is read; in
  // bom-header.adi the mark stands before header text. Its two QSOs bring 2 points on 40 m and 3
  // on 20 m, 5 x 2 = 10.
  ContestDir dir;
  const std::string bom = "\xEF\xBB\xBF";
  writeFile("bom.cbr", bom + readFile(checkerFixture("worked-portable.log")));
  writeFile("bom-cty.dat", bom + readFile(kCty));
  const std::string adif =
      "<STATION_CALLSIGN:8>DK1ABC/P<CALL:6>DL1ABC<QSO_DATE:8>20260606"
      "<TIME_ON:4>1510<BAND:3>40m<MODE:2>CW<RST_RCVD:3>599<SRX:2>12<EOR>\n"
      "<CALL:5>K3ABC<QSO_DATE:8>20260606<TIME_ON:4>1550<BAND:3>20m"
      "<MODE:2>CW<RST_RCVD:3>599<SRX:2>41<EOR>\n";
  writeFile("bom.adi", bom + adif);
  writeFile("bom-header.adi", bom + "Exported\n<EOH>\n" + adif);
  writeFile("header.txt", bom + "SOAPBOX: hello\n");
  const struct {
    std::vector<std::string> args;
    const char* score;
  } cases[] = {
      {{"--cty", kCty, "bom.cbr"}, "Score: 19 points x 3 multipliers = 57\n"},
      {{"--cty", "bom-cty.dat", checkerFixture("worked-portable.log")},
       "Score: 19 points x 3 multipliers = 57\n"},
      {{"--cty", kCty, "bom.adi"}, "Score: 5 points x 2 multipliers = 10\n"},
      {{"--cty", kCty, "bom-header.adi"},
       "Score: 5 points x 2 multipliers = 10\n"},
      {{"--cty", kCty, "--cabrillo", "out.cbr", "--header", "header.txt",
        "bom.cbr"},
       "Score: 19 points x 3 multipliers = 57\n"},
  };
  for (const auto& c : cases) {
    std::string name = testing::PrintToString(c.args);
    ProgramRun r = fdcheck(c.args);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_NE(r.out.find(c.score), std::string::npos) << name << ": " << r.out;
  }
  // out.cbr comes from the last row, where the log and the header file both start with a mark. A
  // mark left on the header file would become part of the tag SOAPBOX, so the line is looked for
  // whole, from line end to line end, and the mark must not appear anywhere in the entry.
  std::string written = readFile("out.cbr");
  EXPECT_NE(written.find("\r\nSOAPBOX: hello\r\n"), std::string::npos)
      << written;
  EXPECT_EQ(written.find(bom), std::string::npos) << written;
}

// --part takes the phone part by Cabrillo's word and by TAVO's, in any
// case; the report writes it as SSB.
TEST(Fdcheck, ThePartByEachOfItsWords) {
  // Only the line "Part:" is checked, not the score: the log is one of June, so under --part SSB
  // its QSOs do not fit the part, and the run still ends with status 0.
  ContestDir dir;
  const std::string log = checkerFixture("worked-portable.log");
  const struct {
    const char* word;
    const char* part;
  } cases[] = {{"CW", "CW"},   {"cw", "CW"},  {"SSB", "SSB"},
               {"ssb", "SSB"}, {"PH", "SSB"}, {"Ph", "SSB"}};
  for (const auto& c : cases) {
    ProgramRun r = fdcheck({"--cty", kCty, "--part", c.word, log});
    EXPECT_EQ(r.status, 0) << c.word << ": " << r.err;
    // The line break in front and the blank after the part make sure that the whole word is
    // compared, so a report that wrote a longer word beginning with SSB would not pass.
    EXPECT_NE(r.out.find(std::string("\nPart:     ") + c.part + " "),
              std::string::npos)
        << c.word << ": " << r.out;
  }
  // A shortened word, a longer one and an empty one are refused as usage errors: the words are
  // taken whole, in contrast to the long options, which may be abbreviated.
  for (const char* bad : {"P", "PHONE", "SSB2", ""}) {
    ProgramRun r = fdcheck({"--cty", kCty, "--part", bad, log});
    EXPECT_EQ(r.status, 2) << bad;
    // rfind with position 0 can match at the very start only, so this asks whether the message
    // begins with the text, without depending on how it goes on.
    EXPECT_EQ(r.err.rfind("fdcheck: --part takes CW or SSB", 0), 0) << r.err;
  }
}

// USB and LSB, as older loggers write phone, and SSB and PH are phone in
// either format: the part is told from them, they score in the SSB part,
// and the entry writes them as PH.
TEST(Fdcheck, PhoneWrittenTheOldWays) {
  // Writes the same five QSOs as Cabrillo and as ADIF and expects the same report from both, apart
  // from the line of the flagged QSO. On 20 m DL1ABC brings 2 points and K3ABC 3, on 80 m DL2ABC
  // brings 2, on 40 m the portable DL3ABC/P 4: 11 points. DL and K on 20 m and one country on each
  // of the other two bands make 4 multipliers, so the score is 44. One QSO has its mode in small
  // letters in both files.
  ContestDir dir;
  writeFile("phone.cbr",
            "START-OF-LOG: 3.0\n"
            "CALLSIGN: DK1ABC/P\n"
            "QSO: 14200 USB 2026-09-05 1300 DK1ABC/P 59 1 DL1ABC 59 11\n"
            "QSO:  3700 lsb 2026-09-05 1310 DK1ABC/P 59 2 DL2ABC 59 21\n"
            "QSO:  7100 SSB 2026-09-05 1320 DK1ABC/P 59 3 DL3ABC/P 59 31\n"
            "QSO: 14250 PH 2026-09-05 1330 DK1ABC/P 59 4 K3ABC 59 41\n"
            "QSO:  7020 CW 2026-09-05 1340 DK1ABC/P 599 5 DL4ABC 599 51\n"
            "END-OF-LOG:\n");
  // ADIF 2 writes USB and LSB; the mode is read in any case.
  writeFile("phone.adi",
            "<EOH>\n"
            "<STATION_CALLSIGN:8>DK1ABC/P<CALL:6>DL1ABC<QSO_DATE:8>20260905"
            "<TIME_ON:4>1300<FREQ:6>14.200<MODE:3>USB<RST_SENT:2>59"
            "<RST_RCVD:2>59<STX:1>1<SRX:2>11<EOR>\n"
            "<CALL:6>DL2ABC<QSO_DATE:8>20260905<TIME_ON:4>1310<FREQ:5>3.700"
            "<MODE:3>lsb<RST_SENT:2>59<RST_RCVD:2>59<STX:1>2<SRX:2>21<EOR>\n"
            "<CALL:8>DL3ABC/P<QSO_DATE:8>20260905<TIME_ON:4>1320<FREQ:5>7.100"
            "<MODE:3>SSB<RST_SENT:2>59<RST_RCVD:2>59<STX:1>3<SRX:2>31<EOR>\n"
            "<CALL:5>K3ABC<QSO_DATE:8>20260905<TIME_ON:4>1330<FREQ:6>14.250"
            "<MODE:2>PH<RST_SENT:2>59<RST_RCVD:2>59<STX:1>4<SRX:2>41<EOR>\n"
            "<CALL:6>DL4ABC<QSO_DATE:8>20260905<TIME_ON:4>1340<FREQ:5>7.020"
            "<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599<STX:1>5<SRX:2>51<EOR>\n");
  // Both logs put the CW QSO on their line 7 or 6.
  const struct {
    const char* log;
    const char* cwLine;
  } logs[] = {{"phone.cbr", "7"}, {"phone.adi", "6"}};
  for (const auto& l : logs) {
    // Both logs write to the same entry.cbr, so the entry has to be read before the next turn of
    // the loop replaces it.
    ProgramRun r = fdcheck({"--cty", kCty, "--cabrillo", "entry.cbr", l.log});
    EXPECT_EQ(r.status, 0) << l.log << ": " << r.err;
    EXPECT_EQ(r.out, std::string("Call:     DK1ABC/P\n"
                                 "Part:     SSB 2026, portable station\n"
                                 "Period:   2026-09-05 13:00 to 2026-09-06 "
                                 "12:59 UTC\n"
                                 "\n"
                                 "Band    QSOs  Points  Multipliers\n"
                                 "160 m      0       0            0\n"
                                 " 80 m      1       2            1\n"
                                 " 40 m      1       4            1\n"
                                 " 20 m      2       5            2\n"
                                 " 15 m      0       0            0\n"
                                 " 10 m      0       0            0\n"
                                 "Total      4      11            4\n"
                                 "Score: 11 points x 4 multipliers = 44\n"
                                 "\n"
                                 "Flagged QSOs (1):\n"
                                 "  line ") +
                         l.cwLine +
                         ": DL4ABC: mode\n"
                         "\n"
                         "Header:\n"
                         "  CATEGORY-OPERATOR: missing\n"
                         "  CATEGORY-POWER: missing\n")
        << l.log;
    std::string entry = readFile("entry.cbr");
    // Each text starts and ends with a line end and so stands for a complete line: the columns,
    // the serials filled up to three digits (1 becomes 001) and the mode PH are all checked. The
    // CW QSO is flagged and scores nothing, but it is well formed and therefore stays in the entry
    // with its own mode.
    const char* lines[] = {
        "\r\nCATEGORY-MODE: SSB\r\n",
        "\r\nQSO: 14200 PH 2026-09-05 1300 DK1ABC/P      59  001    DL1ABC"
        "        59  011\r\n",
        "\r\nQSO:  3700 PH 2026-09-05 1310 DK1ABC/P      59  002    DL2ABC"
        "        59  021\r\n",
        "\r\nQSO:  7100 PH 2026-09-05 1320 DK1ABC/P      59  003    DL3ABC/P"
        "      59  031\r\n",
        "\r\nQSO: 14250 PH 2026-09-05 1330 DK1ABC/P      59  004    K3ABC"
        "         59  041\r\n",
        "\r\nQSO:  7020 CW 2026-09-05 1340 DK1ABC/P      599 005    DL4ABC"
        "        599 051\r\n",
    };
    for (const char* line : lines) {
      EXPECT_NE(entry.find(line), std::string::npos)
          << l.log << ": " << line << "\n"
          << entry;
    }
  }
}

// A log without a single QSO is no entry: fdcheck says so, naming the log as
// it was given, before it would ask for the own call.
TEST(Fdcheck, ALogWithoutQsos) {
  // Each file has something that might be taken for a QSO or a log with content: an ADIF header,
  // records without a single field, an X-QSO line, a CT listing with its title lines and an empty
  // binary log. Most of them give no own call either, so status 1 with this message, instead of
  // the usage error for a missing call, shows which check comes first.
  ContestDir dir;
  writeFile("header.adi", "Exported by a logger\n<ADIF_VER:5>3.1.4 <EOH>\n");
  writeFile("eor.adi", "<EOH>\n<EOR>\n<eor>\n");
  writeFile("bare.cbr", "START-OF-LOG: 3.0\nEND-OF-LOG:\n");
  writeFile("other.cbr",
            "START-OF-LOG: 3.0\n"
            "CALLSIGN: DK1ABC\n"
            "X-QSO: 7010 CW 2026-06-06 1500 DK1ABC 599 1 DL1ABC 599 1\n"
            "END-OF-LOG:\n");
  std::filesystem::create_directory("ct");
  writeFile("ct/FDCW26.ALL",
            "\r\nIARU Region 1 Field Day\r\n"
            "CALLSIGN: DL0ABC          MODE: CW\r\n\r\n\r\n");
  writeFile("ct/FDCW26.BIN", "");
  const struct {
    std::vector<std::string> args;
    const char* message;
    const char* out = "";  // the refusal as JSON, under --json
  } cases[] = {
      {{"header.adi"}, "fdcheck: header.adi: no QSO in the log\n"},
      {{"eor.adi"}, "fdcheck: eor.adi: no QSO in the log\n"},
      {{"bare.cbr"}, "fdcheck: bare.cbr: no QSO in the log\n"},
      {{"--call", "DK1ABC", "bare.cbr"},
       "fdcheck: bare.cbr: no QSO in the log\n"},
      {{"./other.cbr"}, "fdcheck: ./other.cbr: no QSO in the log\n"},
      {{"ct/"}, "fdcheck: ct/: no QSO in the log\n"},
      {{"--json", "--cabrillo", "entry.cbr", "ct"},
       "fdcheck: ct: no QSO in the log\n",
       "{\"error\": {\"code\": \"no-qso\", \"values\": {\"file\": \"ct\", "
       "\"text\": \"ct: no QSO in the log\"}}}\n"},
  };
  // The log's name is expected in the message just as the command line has it, with "./" or a
  // slash at the end kept. Rows that leave out the field out expect nothing on standard output,
  // through its default of an empty string.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--cty", kCty};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramRun r = fdcheck(args);
    EXPECT_EQ(r.status, 1) << c.args.back();
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, c.out) << c.args.back();
  }
  // The row with --cabrillo must end before any output is made, or an entry without QSOs would be
  // left behind.
  EXPECT_FALSE(fileExists("entry.cbr"));
}

// QSO lines that are all malformed are still QSOs: the log is scored, and
// each of them is flagged.
TEST(Fdcheck, ALogOfMalformedQsosIsScored) {
  // In bad.cbr one QSO line stops after the date and the other has month 13; in bad.adi the record
  // has neither date nor time. A call that can still be read is shown, otherwise "(no call)". The
  // options give the call and the year, so the heading and the period do not depend on what can be
  // read from a malformed QSO.
  ContestDir dir;
  writeFile("bad.cbr",
            "START-OF-LOG: 3.0\n"
            "CALLSIGN: DK1ABC\n"
            "QSO: 7010 CW 2026-06-06\n"
            "QSO: 7010 CW 2026-13-06 1500 DK1ABC 599 1 DL1ABC 599 1\n"
            "END-OF-LOG:\n");
  writeFile("bad.adi", "<EOH>\n<CALL:6>DL1ABC<BAND:3>40m<MODE:2>CW<EOR>\n");
  const struct {
    const char* log;
    const char* call;
    const char* station;
    const char* flagged;
    const char* dropped;
  } cases[] = {
      {"bad.cbr", "DK1ABC", "fixed",
       "Flagged QSOs (2):\n"
       "  line 3: (no call): malformed\n"
       "  line 4: DL1ABC: malformed\n",
       "2 malformed QSOs"},
      {"bad.adi", "DK1ABC/P", "portable",
       "Flagged QSOs (1):\n"
       "  line 2: DL1ABC: malformed\n",
       "1 malformed QSO"},
  };
  // The table of bands is expected in full with zeros, and the score line reads 0 x 0 = 0 with
  // exit status 0: flagged QSOs are a result, not a failure. The rows also cover the singular and
  // the plural of the note on QSOs left out, and the /P of the given call that makes the station
  // portable.
  for (const auto& c : cases) {
    ProgramRun r =
        fdcheck({"--cty", kCty, "--call", c.call, "--year", "2026", c.log});
    EXPECT_EQ(r.status, 0) << c.log << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.log;
    EXPECT_EQ(r.out, std::string("Call:     ") + c.call +
                         "\n"
                         "Part:     CW 2026, " +
                         c.station +
                         " station\n"
                         "Period:   2026-06-06 15:00 to 2026-06-07 14:59 "
                         "UTC\n"
                         "\n"
                         "Band    QSOs  Points  Multipliers\n"
                         "160 m      0       0            0\n"
                         " 80 m      0       0            0\n"
                         " 40 m      0       0            0\n"
                         " 20 m      0       0            0\n"
                         " 15 m      0       0            0\n"
                         " 10 m      0       0            0\n"
                         "Total      0       0            0\n"
                         "Score: 0 points x 0 multipliers = 0\n"
                         "\n" +
                         c.flagged +
                         "\n"
                         "Header:\n"
                         "  CATEGORY-OPERATOR: missing\n"
                         "  CATEGORY-POWER: missing\n"
                         "\n"
                         "Log:\n"
                         "  dropped: A written Cabrillo entry leaves out " +
                         c.dropped + ", which the flagged list names.\n")
        << c.log;
  }
}

// Writes a Cabrillo entry from a worked example and checks that entry in turn. The two JSON
// results must be equal once the line numbers are taken out, since the entry has header lines of
// its own that move its QSOs to other lines. The run is then repeated with abbreviated options,
// and its report and its entry have to be the same byte for byte, so nothing that changes from run
// to run, such as a time of day, may get into either.
TEST(Fdcheck, CabrilloOutputReadsBackToTheSameScore) {
  ContestDir dir;
  ProgramRun first =
      fdcheck({"--json", "--cty", kCty, "--cabrillo", "entry.cbr",
               checkerFixture("worked-portable.log")});
  ASSERT_EQ(first.status, 0) << first.err;
  std::string entry = readFile("entry.cbr");
  EXPECT_EQ(entry.substr(0, 19), "START-OF-LOG: 3.0\r\n");
  EXPECT_NE(entry.find("\r\nCLAIMED-SCORE: 57\r\n"), std::string::npos);
  ProgramRun second = fdcheck({"--json", "--cty", kCty, "entry.cbr"});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(withoutLines(second.out), withoutLines(first.out));
  // A long option may be abbreviated where no other begins the same.
  ProgramRun abbreviated = fdcheck({"--js", "--ct", kCty, "--cab=again.cbr",
                                    checkerFixture("worked-portable.log")});
  EXPECT_EQ(abbreviated.status, 0) << abbreviated.err;
  EXPECT_EQ(abbreviated.out, first.out);
  expectFileHolds("again.cbr", entry);
}

/// The value of "key" in fdcheck's JSON: a string without its quotes, or
/// a number.
std::string jsonValue(const std::string& json, const std::string& key) {
  // Group 2 is the inside of a string, group 3 a number, and whichever matched is returned. The
  // first place in the text counts: "call" and "score" give the values of the entry, but "qsos" or
  // "points" would give those of the 160 m band, which comes before the totals. The key goes into
  // the pattern unescaped and so must hold no regex characters. A missing key gives "(none)"
  // instead of stopping the test.
  std::smatch m;
  std::regex pattern("\"" + key + "\": (\"([^\"]*)\"|(-?[0-9]+))");
  if (!std::regex_search(json, m, pattern)) return "(none)";
  return m[2].matched ? m[2].str() : m[3].str();
}

// The entry as written is the entry as scored: whatever an option, a line
// of the --header file and the log's own tags say against each other, the
// written entry checks again, without any option, to the same call, part,
// station kind and score, and claims that score.
TEST(Fdcheck, TheWrittenEntryChecksToItsClaimedScore) {
  // Tries every combination of 3 logs, 7 options and 10 header lines, 210 in all, each with two
  // runs: one that writes the entry and one that checks it without any option. The second run
  // knows only what the entry itself says, so a tag that contradicts the score shows up as a
  // difference in one of the compared values.
  ContestDir dir;
  // CW QSOs in June and phone ones in September, to portable and fixed
  // stations: each part and kind scores differently.
  const std::string qsos =
      "QSO:  7010 CW 2026-06-06 1500 DL0ABC/P 599 1 DL1ABC 599 1\n"
      "QSO:  7012 CW 2026-06-06 1510 DL0ABC/P 599 2 OK1AB/P 599 7\n"
      "QSO: 14010 CW 2026-06-06 1520 DL0ABC/P 599 3 K3ABC 599 4\n"
      "QSO:  7080 PH 2026-09-05 1300 DL0ABC/P 59 1 OE1AB 59 3\n"
      "QSO:  3700 PH 2026-09-05 1310 DL0ABC/P 59 2 G4ABC/P 59 5\n"
      "QSO:  3710 PH 2026-09-05 1320 DL0ABC/P 59 3 F5ABC 59 6\n";
  // The three logs share their QSOs and differ in their tags: one says CW and portable, one SSB
  // and fixed, and one has no tags, so that everything must come from the QSOs, the options or the
  // header line.
  const struct {
    const char* name;
    const char* tags;
  } logs[] = {
      {"cw-portable.cbr",
       "CONTEST: IARU-FD-R1-DARC-CW\nCALLSIGN: DL0ABC/P\n"
       "CATEGORY-MODE: CW\nCATEGORY-STATION: PORTABLE\n"},
      {"ssb-fixed.cbr",
       "CONTEST: IARU-FD-R1-DARC-SSB\nCALLSIGN: DK1XYZ\n"
       "CATEGORY-MODE: SSB\nCATEGORY-STATION: FIXED\n"},
      {"no-tags.cbr", ""},
  };
  const std::vector<std::vector<std::string>> options = {
      {},
      {"--call", "DK0XYZ/P"},
      {"--call", "OE1XYZ"},
      {"--station", "portable"},
      {"--station", "fixed"},
      {"--part", "CW"},
      {"--part", "SSB"},
  };
  const char* headerLines[] = {
      "",
      "CALLSIGN: OE1XYZ\n",
      "CALLSIGN: DK0XYZ/P\n",
      "CATEGORY-STATION: FIXED\n",
      "CATEGORY-STATION: PORTABLE\n",
      "CONTEST: IARU-FD-R1-DARC-SSB\n",
      "CONTEST: IARU-FD-R1-DARC-CW\n",
      "CONTEST: FIELDDAY-REGION-1\n",
      "CATEGORY-MODE: SSB\n",
      "CATEGORY-MODE: CW\n",
  };
  // Counts the combinations with a score above 0. If all of them scored 0, the comparisons below
  // would hold for almost any entry, so the count is checked after the loops.
  int scored = 0;
  for (const auto& log : logs) {
    writeFile(log.name, std::string("START-OF-LOG: 3.0\n") + log.tags + qsos +
                            "END-OF-LOG:\n");
    for (const auto& option : options) {
      for (const char* line : headerLines) {
        std::string what = std::string(log.name) + " " +
                           (option.empty() ? "" : option[0] + " " + option[1]) +
                           " / " + line;
        writeFile("h.txt", line);
        std::vector<std::string> args = {"--json", "--cty", kCty, "--cabrillo",
                                         "entry.cbr"};
        // The empty header line stands for a run without --header, not for one with an empty
        // header file.
        if (*line != '\0') args.insert(args.end(), {"--header", "h.txt"});
        args.insert(args.end(), option.begin(), option.end());
        args.push_back(log.name);
        ProgramRun first = fdcheck(args);
        ASSERT_EQ(first.status, 0) << what << first.err;
        std::string entry = readFile("entry.cbr");
        ProgramRun again = fdcheck({"--json", "--cty", kCty, "entry.cbr"});
        ASSERT_EQ(again.status, 0) << what << again.err;
        // These are the values that decide or express the result; notes and line numbers may
        // differ between the log and its entry and are not compared.
        for (const char* key : {"call", "part", "year", "station", "score"}) {
          EXPECT_EQ(jsonValue(again.out, key), jsonValue(first.out, key))
              << what << key << "\n"
              << entry;
        }
        EXPECT_NE(entry.find("\r\nCLAIMED-SCORE: " +
                             jsonValue(first.out, "score") + "\r\n"),
                  std::string::npos)
            << what << entry;
        // One line of each tag that decides the entry.
        for (const char* tag :
             {"CALLSIGN:", "CATEGORY-STATION:", "CONTEST:", "CATEGORY-MODE:"}) {
          // The line break in front ties the tag to the start of a line. The first line of the
          // entry has none before it, but that one is START-OF-LOG and not among these tags. The
          // second search starts one character further on, so it finds a repeated tag and not the
          // same one again.
          size_t at = entry.find(std::string("\n") + tag);
          EXPECT_NE(at, std::string::npos) << what << tag;
          EXPECT_EQ(entry.find(std::string("\n") + tag, at + 1),
                    std::string::npos)
              << what << tag;
        }
        // The comparison yields true or false and adds 1 or 0.
        scored += jsonValue(first.out, "score") != "0";
      }
    }
  }
  EXPECT_GT(scored, 0);
  // The options win over the lines: the cases the entry got wrong before.
  writeFile("h.txt", "CATEGORY-STATION: FIXED\n");
  // Uses ssb-fixed.cbr as the loops above left it. The log and the header file both say FIXED
  // here, so "portable" in the report and in the entry can come from the option alone.
  ProgramRun portable =
      fdcheck({"--json", "--cty", kCty, "--cabrillo", "entry.cbr", "--header",
               "h.txt", "--station", "portable", "ssb-fixed.cbr"});
  EXPECT_EQ(jsonValue(portable.out, "station"), "portable");
  EXPECT_NE(readFile("entry.cbr").find("\r\nCATEGORY-STATION: PORTABLE\r\n"),
            std::string::npos);
  writeFile("h.txt", "CONTEST: IARU-FD-R1-DARC-SSB\nCALLSIGN: OE1XYZ\n");
  // Each option stands against both other sources: the header file says SSB and OE1XYZ, the log
  // says SSB and DK1XYZ, the options CW and DK0XYZ/P. The entry's CONTEST has to follow the part
  // given, otherwise it would read back as a phone entry.
  ProgramRun cw =
      fdcheck({"--json", "--cty", kCty, "--cabrillo", "entry.cbr", "--header",
               "h.txt", "--part", "CW", "--call", "DK0XYZ/P", "ssb-fixed.cbr"});
  EXPECT_EQ(jsonValue(cw.out, "part"), "CW");
  EXPECT_EQ(jsonValue(cw.out, "call"), "DK0XYZ/P");
  std::string entry = readFile("entry.cbr");
  EXPECT_NE(entry.find("\r\nCONTEST: IARU-FD-R1-DARC-CW\r\n"),
            std::string::npos)
      << entry;
  EXPECT_NE(entry.find("\r\nCALLSIGN: DK0XYZ/P\r\n"), std::string::npos)
      << entry;
}

// A tag that decides the entry, given twice in the log: the first line
// with a value the tag knows counts, the report names the tag and the
// JSON its lines, and the written entry has one line of it.
TEST(Fdcheck, RepeatedEntryTags) {
  // The second CALLSIGN is empty and the second CATEGORY-STATION holds a word that is no station
  // kind, so in both cases the first line counts. The QSOs were sent as DK5ABC, which shows that
  // the tag's DL0ABC/P goes before the call in the QSO lines.
  ContestDir dir;
  writeFile("twice.cbr",
            "START-OF-LOG: 3.0\n"
            "CALLSIGN: DL0ABC/P\n"
            "CALLSIGN:\n"
            "CATEGORY-STATION: PORTABLE\n"
            "CATEGORY-STATION: ROVER\n"
            "QSO:  7010 CW 2026-06-06 1500 DK5ABC 599 1 DL1ABC 599 1\n"
            "QSO:  7010 CW 2026-06-06 1501 DK5ABC 599 2 OK1AB/P 599 2\n"
            "END-OF-LOG:\n");
  ProgramRun text =
      fdcheck({"--cty", kCty, "--cabrillo", "entry.cbr", "--operator",
               "SINGLE-OP", "--power", "LOW", "twice.cbr"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out.substr(0, 19), "Call:     DL0ABC/P\n");
  EXPECT_NE(text.out.find("Part:     CW 2026, portable station\n"),
            std::string::npos);
  // The repeated station tag has to be the first note under "Header:". The empty CALLSIGN is not
  // reported in front of it, and with the class given by options no note on a missing class is
  // expected either.
  EXPECT_NE(text.out.find("\nHeader:\n  CATEGORY-STATION: repeated\n"),
            std::string::npos)
      << text.out;
  std::string entry = readFile("entry.cbr");
  EXPECT_NE(entry.find("\r\nCALLSIGN: DL0ABC/P\r\n"), std::string::npos);
  // The lines that did not count must be gone from the entry and not merely come second: neither
  // an empty CALLSIGN line nor the word ROVER may be left.
  EXPECT_EQ(entry.find("CALLSIGN:\r\n"), std::string::npos) << entry;
  EXPECT_EQ(entry.find("ROVER"), std::string::npos) << entry;

  ProgramRun json = fdcheck({"--json", "--cty", kCty, "twice.cbr"});
  EXPECT_NE(json.out.find(
                "\"header\": [{\"tag\": \"CATEGORY-STATION\", \"reason\": "
                "\"repeated\", \"lines\": [4, 5], \"text\": \"The log gives "
                "CATEGORY-STATION on 2 lines; the one of line 4 (PORTABLE) "
                "counts. Keep one line of it.\"}, "),
            std::string::npos)
      << json.out;
}

// QSO lines after END-OF-LOG are QSOs of the log: scored, noted with
// their count, and written before the entry's one END-OF-LOG.
TEST(Fdcheck, QsoLinesAfterTheEndOfTheLog) {
  // Two logs joined into one file. After the first END-OF-LOG, two QSO lines count, one of them
  // with its tag in small letters, while the X-QSO line does not; with the one QSO before it that
  // makes 3 QSOs and a note with the count 2. The second log's CALLSIGN has no effect on the own
  // call.
  ContestDir dir;
  std::string oneLog =
      "START-OF-LOG: 3.0\n"
      "CALLSIGN: DL0ABC/P\n"
      "QSO:  7010 CW 2026-06-06 1500 DL0ABC/P 599 1 DL1ABC 599 1\n"
      "END-OF-LOG:\n";
  writeFile("joined.cbr",
            oneLog +
                "START-OF-LOG: 3.0\n"
                "CALLSIGN: DK9ZZZ\n"
                "QSO: 14010 CW 2026-06-06 1510 DL0ABC/P 599 2 K3ABC 599 4\n"
                "X-QSO: 14010 CW 2026-06-06 1511 DL0ABC/P 599 3 K4ABC 599 4\n"
                "qso:  7012 CW 2026-06-06 1520 DL0ABC/P 599 3 DL3ABC/P 599 7\n"
                "END-OF-LOG:\n");
  ProgramRun json = fdcheck(
      {"--json", "--cty", kCty, "--cabrillo", "entry.cbr", "joined.cbr"});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(jsonValue(json.out, "call"), "DL0ABC/P");
  // The closing bracket in front picks the total, which follows the end of "bands"; the "qsos" of
  // a single band comes right after an opening bracket and cannot match.
  EXPECT_NE(json.out.find("}, \"qsos\": 3, "), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"log\": [{\"reason\": \"after-end\", \"text\": "
                          "\"2 QSO lines stand after END-OF-LOG; they are read "
                          "as QSOs of the log. Check that the file holds one "
                          "log only.\", \"count\": 2}]"),
            std::string::npos)
      << json.out;
  std::string entry = readFile("entry.cbr");
  EXPECT_NE(entry.find("K3ABC"), std::string::npos);
  EXPECT_NE(entry.find("DL3ABC/P"), std::string::npos);
  // "END-OF-LOG:" and its CR LF are 13 characters. As find gives the first place, this one
  // comparison shows both that the entry ends with the line and that it does not stand anywhere
  // earlier.
  EXPECT_EQ(entry.find("END-OF-LOG:"), entry.size() - 13) << entry;
  EXPECT_EQ(entry.find("DK9ZZZ"), std::string::npos);
  ProgramRun again = fdcheck({"--json", "--cty", kCty, "entry.cbr"});
  EXPECT_EQ(jsonValue(again.out, "score"), jsonValue(json.out, "score"));
}

// The class tags of the written entry: an option over a line of the
// --header file, that over the log's own line, each where the log had it.
TEST(Fdcheck, TheEntrysClassOverTheLogsTags) {
  // The header file gives the power before the operator, while the log has them the other way
  // round; the expected entries keep the log's order, so a replaced value stays in its old place.
  // The words are accepted in any case and written in capitals: qrp becomes QRP, checklog becomes
  // CHECKLOG.
  ContestDir dir;
  writeFile("log.cbr",
            "START-OF-LOG: 3.0\n"
            "CONTEST: fd cw\n"
            "CALLSIGN: DK1ABC/P\n"
            "CATEGORY-OPERATOR: MULTI-OP\n"
            "CATEGORY-POWER: HIGH\n"
            "QSO:  7010 CW 2026-06-06 1500 DK1ABC/P 599 1 DL1ABC 599 1\n"
            "END-OF-LOG:\n");
  writeFile("club.txt", "CATEGORY-POWER: LOW\nCATEGORY-OPERATOR: SINGLE-OP\n");
  // The log's own "fd cw" is kept, since it is understood as the Field Day and needs no other
  // name. The mode and station lines are not in the log and are added by the writer.
  const std::string head =
      "START-OF-LOG: 3.0\r\n"
      "CONTEST: fd cw\r\n"
      "CALLSIGN: DK1ABC/P\r\n"
      "CATEGORY-MODE: CW\r\n"
      "CATEGORY-STATION: PORTABLE\r\n";
  const struct {
    std::vector<std::string> options;
    const char* classLines;
  } cases[] = {
      {{}, "CATEGORY-OPERATOR: MULTI-OP\r\nCATEGORY-POWER: HIGH\r\n"},
      {{"--header", "club.txt"},
       "CATEGORY-OPERATOR: SINGLE-OP\r\nCATEGORY-POWER: LOW\r\n"},
      {{"--header", "club.txt", "--power", "qrp"},
       "CATEGORY-OPERATOR: SINGLE-OP\r\nCATEGORY-POWER: QRP\r\n"},
      {{"--operator=checklog", "--header", "club.txt", "--power", "High"},
       "CATEGORY-OPERATOR: CHECKLOG\r\nCATEGORY-POWER: HIGH\r\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--json", "--cty", kCty, "--cabrillo",
                                     "entry.cbr"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("log.cbr");
    ProgramRun r = fdcheck(args);
    std::string what = testing::PrintToString(c.options);
    ASSERT_EQ(r.status, 0) << what << ": " << r.err;
    std::string entry = readFile("entry.cbr");
    // Compares everything before CLAIMED-SCORE, so a class tag written twice or in another place
    // fails too, not just a wrong value.
    EXPECT_EQ(entry.substr(0, entry.find("CLAIMED-SCORE")), head + c.classLines)
        << what;
    // With both class tags known and the contest accepted, no warning, header note or log note may
    // be left. The text runs on to "period", which shows that each of the three lists is empty.
    EXPECT_NE(
        r.out.find(
            ", \"warnings\": [], \"header\": [], \"log\": [], \"period\""),
        std::string::npos)
        << what << ": " << r.out;
  }

  // Only the options give the class of an ADIF log; the notes follow them.
  writeFile("log.adi",
            "<STATION_CALLSIGN:8>DK1ABC/P<CALL:6>DL1ABC<QSO_DATE:8>20260606"
            "<TIME_ON:4>1510<BAND:3>40m<MODE:2>CW<RST_RCVD:3>599<SRX:2>12"
            "<EOR>\n");
  ProgramRun power = fdcheck(
      {"--cty", kCty, "--cabrillo", "entry.cbr", "--power", "LOW", "log.adi"});
  // Only the power is given here, so the report must still name the missing operator but no longer
  // the power. The entry has the power line directly before CLAIMED-SCORE and no operator line,
  // not even an empty one.
  ASSERT_EQ(power.status, 0) << power.err;
  EXPECT_NE(power.out.find("\n\nHeader:\n  CATEGORY-OPERATOR: missing\n"),
            std::string::npos)
      << power.out;
  EXPECT_EQ(power.out.find("CATEGORY-POWER"), std::string::npos) << power.out;
  std::string entry = readFile("entry.cbr");
  EXPECT_NE(entry.find("\r\nCATEGORY-POWER: LOW\r\nCLAIMED-SCORE: "),
            std::string::npos)
      << entry;
  EXPECT_EQ(entry.find("CATEGORY-OPERATOR"), std::string::npos) << entry;
}

// A header file cannot break the entry: the tags that decide it are the
// log's before it is scored, so CLAIMED-SCORE is the score the entry reads
// back as; the tags the writer works out or the log's structure, a
// CALLSIGN that --call would refuse and a control character are refused
// with their line, and no entry is written.
TEST(Fdcheck, HeaderFilesThatWouldBreakTheEntry) {
  ContestDir dir;
  const std::string log = checkerFixture("worked-portable.log");
  const struct {
    // The bytes C2 85 occur in an accepted and in a refused row. By themselves they are valid
    // UTF-8 for the control character U+0085; after C4 they are not part of valid UTF-8, and the
    // text is kept as letters of another code page. One literal is split before its "b", because a
    // hex escape takes in every hex digit that follows and would swallow the letter.
    const char* header;
    int status;
    const char* message;  // standard error
    const char* lines;    // lines the entry holds, "" for no entry
    const char* claimed;  // its CLAIMED-SCORE line
  } cases[] = {
      // The portable log as a fixed station scores 30, not 57.
      {"CATEGORY-STATION: FIXED\n", 0, "",
       "CALLSIGN: DK1ABC/P\r\nCATEGORY-MODE: CW\r\n"
       "CATEGORY-STATION: FIXED\r\n",
       "CLAIMED-SCORE: 30\r\n"},
      // A call of a fixed station, a kind the reader does not know: the call
      // decides, and the entry says what it was scored as.
      {"CALLSIGN: dk2xyz\nCATEGORY-STATION: ROVER\n", 0, "",
       "CALLSIGN: DK2XYZ\r\nCATEGORY-MODE: CW\r\nCATEGORY-STATION: FIXED\r\n",
       "CLAIMED-SCORE: 30\r\n"},
      // A tag that decides the entry, given twice.
      {"CALLSIGN: DK2XYZ\nSOAPBOX: hi\ncallsign: DK3XYZ\n", 1,
       "fdcheck: h.txt: line 3: CALLSIGN is given a second time\n", "", ""},
      {"CONTEST: FD CW\nCONTEST: FD CW\n", 1,
       "fdcheck: h.txt: line 2: CONTEST is given a second time\n", "", ""},
      // Text of another code page (CP1251) and a tab are no control
      // characters.
      {"SOAPBOX: \xC4\xC2\x85\tend\n", 0, "",
       "CATEGORY-STATION: PORTABLE\r\nSOAPBOX: \xC4\xC2\x85\tend\r\n",
       "CLAIMED-SCORE: 57\r\n"},
      {"SOAPBOX: hi\nCLAIMED-SCORE: 1000\n", 1,
       "fdcheck: h.txt: line 2: CLAIMED-SCORE is written by fdcheck itself\n",
       "", ""},
      {"created-by: me\n", 1,
       "fdcheck: h.txt: line 1: CREATED-BY is written by fdcheck itself\n", "",
       ""},
      {"START-OF-LOG: 3.0\n", 1,
       "fdcheck: h.txt: line 1: START-OF-LOG is no header tag\n", "", ""},
      {"END-OF-LOG:\n", 1,
       "fdcheck: h.txt: line 1: END-OF-LOG is no header tag\n", "", ""},
      {"\nQSO: 7010 CW 2026-06-06 1500 DK1ABC/P 599 1 DL9ABC 599 1\n", 1,
       "fdcheck: h.txt: line 2: QSO is no header tag\n", "", ""},
      {"X-QSO: 7010 CW 2026-06-06 1500 DK1ABC/P 599 1 DL9ABC 599 1\n", 1,
       "fdcheck: h.txt: line 1: X-QSO is no header tag\n", "", ""},
      {"CALLSIGN: DL1 ABC\n", 1,
       "fdcheck: h.txt: line 1: CALLSIGN takes one call, not 'DL1 ABC'\n", "",
       ""},
      {"CALLSIGN: DL-1ABC\n", 1,
       "fdcheck: h.txt: line 1: CALLSIGN takes one call, not 'DL-1ABC'\n", "",
       ""},
      {"CALLSIGN:\n", 1,
       "fdcheck: h.txt: line 1: CALLSIGN takes one call, not ''\n", "", ""},
      {"CALLSIGN: DL1ABC\x1B[2J\n", 1,
       "fdcheck: h.txt: line 1 holds a control character\n", "", ""},
      {"SOAPBOX: ok\r\nNAME: Ann\x7F\r\n", 1,
       "fdcheck: h.txt: line 2 holds a control character\n", "", ""},
      {"SOAPBOX: \xC2\x85\n", 1,
       "fdcheck: h.txt: line 1 holds a control character\n", "", ""},
      {"SOAPBOX: a\xE2\x80\xA8"
       "b\n",
       1, "fdcheck: h.txt: line 1 holds a control character\n", "", ""},
      {"\n\nSOAPBOX: a\x01", 1,
       "fdcheck: h.txt: line 3 holds a control character\n", "", ""},
  };
  for (const auto& c : cases) {
    writeFile("h.txt", c.header);
    // Removes the entry of the row before. Otherwise a refused header after an accepted one would
    // seem to have written an entry, and an accepted one that wrote nothing would pass on the old
    // file.
    std::filesystem::remove("out.cbr");
    ProgramRun r =
        fdcheck({"--cty", kCty, "--cabrillo", "out.cbr", "--header", "h.txt",
                 "--operator", "SINGLE-OP", "--power", "LOW", log});
    EXPECT_EQ(r.status, c.status) << c.header << r.err;
    EXPECT_EQ(r.err, c.message) << c.header;
    // The header file is an input and has to be unchanged after the run, whether it was accepted
    // or not.
    expectFileHolds("h.txt", c.header);
    // An empty lines field marks a row that must be refused: no entry and no report. The checks
    // after this block need an entry and are passed over for it.
    if (*c.lines == '\0') {
      EXPECT_FALSE(fileExists("out.cbr")) << c.header;
      EXPECT_EQ(r.out, "") << c.header;
      continue;
    }
    ASSERT_TRUE(fileExists("out.cbr")) << c.header;
    std::string entry = readFile("out.cbr");
    EXPECT_NE(entry.find(c.lines), std::string::npos) << c.header << entry;
    EXPECT_NE(entry.find(c.claimed), std::string::npos) << c.header << entry;
    // The report gives the same score as the entry claims, and so does the
    // entry read back.
    std::string score = std::string(c.claimed).substr(15);
    // "CLAIMED-SCORE: " has 15 characters, so the part after it is the number with its CR LF.
    // Taking off those two and adding " = " and a line break gives the end of the report's score
    // line: "CLAIMED-SCORE: 30" turns into " = 30". The same text is then looked for in the report
    // of the entry read back.
    score = " = " + score.substr(0, score.size() - 2) + "\n";
    EXPECT_NE(r.out.find(score), std::string::npos) << c.header << r.out;
    ProgramRun again = fdcheck({"--cty", kCty, "out.cbr"});
    EXPECT_EQ(again.status, 0) << c.header << again.err;
    EXPECT_NE(again.out.find(score), std::string::npos) << c.header;
  }
}

// A call holds only letters, digits and "/": a QSO with another call is
// malformed, and no escape sequence of the log reaches the text report,
// the sheets or the entry. The texts of the log that the reports show are
// shown with their control characters escaped.
TEST(Fdcheck, ControlCharactersOfTheLogReachNoTerminal) {
  // The escape character, the bell and the two-byte forms of U+0085 and U+009B are put into header
  // texts, received calls, a sent call and an exchange. Several literals are split after an
  // escape, because the next character is a hex digit and would otherwise become part of it. Two
  // QSOs remain to be scored, each with 2 points on 40 m for the same country, which gives the
  // entry's claimed score of 4.
  ContestDir dir;
  writeFile("log.cbr",
            "START-OF-LOG: 3.0\n"
            "CALLSIGN: DK1ABC/P\n"
            "SOAPBOX: all\x1B[2J well\x07\n"
            "NAME: \xC2\x85"
            "Ann\n"
            "ADDRESS: \xC4\xC2\x85\n"
            "QSO:  7010 CW 2026-06-06 1500 DK1ABC/P 599 1 DL1ABC 599 1\n"
            "QSO:  7010 CW 2026-06-06 1501 DK1ABC/P 599 2 DL2\x1B[31mX 599 2\n"
            "QSO:  7010 CW 2026-06-06 1502 DK1ABC/P 599 3 DL3\xC2\x9B"
            "1m 599 3\n"
            "QSO:  7010 CW 2026-06-06 1503 DK1\x07 599 4 DL4ABC 599 4\n"
            "QSO:  7010 CW 2026-06-06 1504 DK1ABC/P 5\x1B"
            "9 5\x1B DL5ABC 5\x1B"
            "9 5 T\x1B\n"
            "QSO:  7010 CW 2026-06-06 1505 DK1ABC/P 599 6 DL-6ABC 599 6\n"
            "END-OF-LOG:\n");
  ProgramRun r = fdcheck({"--cty", kCty, "--cabrillo", "out.cbr", "--sheets",
                          "sheets", "log.cbr"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The calls appear in capitals, hence the large M in [31MX, with their control characters
  // spelled out. QSO 4 is malformed because of its sent call, though the received one is good, and
  // DL-6ABC because of the hyphen.
  EXPECT_NE(r.out.find("Flagged QSOs (4):\n"
                       "  line 7: DL2\\x1B[31MX: malformed\n"
                       "  line 8: DL3\\u009B1M: malformed\n"
                       "  line 9: DL4ABC: malformed\n"
                       "  line 11: DL-6ABC: malformed\n"),
            std::string::npos)
      << r.out;
  // An exchange with an escape counts, with a warning.
  EXPECT_NE(r.out.find("Warnings (1):\n  line 10: DL5ABC: exchange\n"),
            std::string::npos)
      << r.out;
  // Looks for the raw bytes themselves. The checks above show that the spelled-out form is there,
  // but not that the raw one is absent elsewhere in the report.
  EXPECT_EQ(r.out.find('\x1B'), std::string::npos);
  EXPECT_EQ(r.out.find("\xC2\x9B"), std::string::npos);

  ProgramRun json = fdcheck({"--json", "--cty", kCty, "log.cbr"});
  ASSERT_EQ(json.status, 0) << json.err;
  // JSON has an escape of its own for these characters, with small hex digits, so the strings
  // differ from those of the text report. The malformed QSO has an empty "time" but keeps the band
  // and the exchange that could be read.
  EXPECT_NE(json.out.find("{\"qso\": 2, \"line\": 7, \"call\": "
                          "\"DL2\\u001b[31MX\", \"reason\": \"malformed\", "
                          "\"time\": \"\", \"band\": \"40\", \"sent\": "
                          "\"599 2\", \"received\": \"599 2\"}, "
                          "{\"qso\": 3, \"line\": 8, \"call\": "
                          "\"DL3\\u009b1M\", \"reason\": \"malformed\""),
            std::string::npos)
      << json.out;
  // The exchange as logged, its escape shown as one.
  EXPECT_NE(json.out.find("\"sent\": \"5\\u001b9 5\\u001b\", "
                          "\"received\": \"5\\u001b9 5\"}"),
            std::string::npos)
      << json.out;

  // The entry: the header's control characters dropped (CP1251 letters
  // kept), the malformed QSOs left out, the fields with an escape as "-".
  expectFileHolds("out.cbr",
                  "START-OF-LOG: 3.0\r\n"
                  "CONTEST: IARU-FD-R1-DARC-CW\r\n"
                  "CALLSIGN: DK1ABC/P\r\n"
                  "CATEGORY-MODE: CW\r\n"
                  "CATEGORY-STATION: PORTABLE\r\n"
                  "SOAPBOX: all[2J well\r\n"
                  "NAME: Ann\r\n"
                  "ADDRESS: \xC4\xC2\x85\r\n"
                  "CLAIMED-SCORE: 4\r\n"
                  "CREATED-BY: fdcheck 3.3\r\n"
                  "QSO:  7010 CW 2026-06-06 1500 DK1ABC/P      599 001    "
                  "DL1ABC        599 001\r\n"
                  "QSO:  7010 CW 2026-06-06 1504 DK1ABC/P      -   -      "
                  "DL5ABC        -   005\r\n"
                  "END-OF-LOG:\r\n");
  // The sheets show the QSOs that count, and no control character.
  for (const auto& entry : std::filesystem::directory_iterator("sheets")) {
    // Goes through all sheets in the directory, whatever their names, so a further kind of sheet
    // is covered without a change here.
    std::string sheet = readFile(entry.path().string());
    for (char c : sheet) {
      // The conversion to unsigned is needed where char is signed: a letter such as 0x81, which
      // the summary sheet uses, would be negative there and fail the comparison with 0x20.
      // Carriage return, line feed and form feed belong to the layout of a sheet and are let
      // through.
      auto u = static_cast<unsigned char>(c);
      bool layout = c == '\r' || c == '\n' || c == '\f';
      EXPECT_TRUE(layout || (u >= 0x20 && u != 0x7F))
          << entry.path() << ": " << static_cast<int>(u);
    }
  }
  // The sheet for 40 m must show both QSOs that count, also the one whose exchange had an escape
  // in it, and none of the malformed ones.
  std::string sheet40 = readFile("sheets/FDCW26.40");
  EXPECT_NE(sheet40.find("DL1ABC"), std::string::npos);
  EXPECT_NE(sheet40.find("DL5ABC"), std::string::npos);
  EXPECT_EQ(sheet40.find("DL2"), std::string::npos);

  // The own call is a call too, from the log and from --call.
  writeFile("own.cbr",
            "START-OF-LOG: 3.0\nCALLSIGN: DK1ABC\x1B[2J\n"
            "QSO:  7010 CW 2026-06-06 1500 DK1ABC/P 599 1 DL1ABC 599 1\n");
  // A CALLSIGN that is no call does not count: the QSOs' sent call does.
  ProgramRun sent = fdcheck({"--cty", kCty, "own.cbr"});
  // The report starts with DK1ABC/P, the call in the QSO line. The CALLSIGN line would have given
  // DK1ABC, so the portable ending shows that the line with the escape was not used, not even in a
  // shortened form.
  EXPECT_EQ(sent.status, 0) << sent.err;
  EXPECT_EQ(sent.out.substr(0, 19), "Call:     DK1ABC/P\n");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } own[] = {
      {{"--call", "DK1\x1B[2J", "log.cbr"},
       "fdcheck: --call takes one call, not 'DK1\\x1B[2J' (see 'fdcheck "
       "--help')\n"},
      {{"--call", "DK1-ABC", "log.cbr"},
       "fdcheck: --call takes one call, not 'DK1-ABC' (see 'fdcheck "
       "--help')\n"},
  };
  // Here the bad call comes from the command line, which is a usage error with status 2, whereas a
  // bad call in the log is passed over. No entry may be made.
  for (const auto& c : own) {
    std::vector<std::string> args = {"--cty", kCty, "--cabrillo", "own.out"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramRun refused = fdcheck(args);
    EXPECT_EQ(refused.status, 2) << c.message;
    EXPECT_EQ(refused.err, c.message);
    EXPECT_EQ(refused.out, "");
    EXPECT_FALSE(fileExists("own.out"));
  }
  // With --call the log's own call gives way, also as the QSOs' sent call.
  ProgramRun given = fdcheck(
      {"--cty", kCty, "--call", "DK1ABC", "--cabrillo", "own.out", "own.cbr"});
  EXPECT_EQ(given.status, 0) << given.err;
  // The log's CALLSIGN line still holds the escape character when --call replaces it; the entry
  // must not carry it over.
  EXPECT_EQ(readFile("own.out").find('\x1B'), std::string::npos);
}

// A log of another contest given by mistake is scored, but its CONTEST is
// named in both reports, and the entry gets the Field Day's own name.
TEST(Fdcheck, ALogOfAnotherContest) {
  // A fixed station working a fixed one gets 0 points but still a multiplier, which makes the
  // expected score 0 x 1 = 0 and also covers the singular "1 multiplier". The class tags are given
  // so that the note on the contest is the only one.
  ContestDir dir;
  writeFile("wpx.cbr",
            "START-OF-LOG: 3.0\n"
            "CONTEST: CQ-WPX-SSB\n"
            "CALLSIGN: DK1ABC\n"
            "CATEGORY-OPERATOR: SINGLE-OP\n"
            "CATEGORY-POWER: LOW\n"
            "QSO: 14200 PH 2026-09-05 1300 DK1ABC 59 1 DL1ABC 59 1\n"
            "END-OF-LOG:\n");
  ProgramRun text =
      fdcheck({"--cty", kCty, "--cabrillo", "entry.cbr", "wpx.cbr"});
  ASSERT_EQ(text.status, 0) << text.err;
  // Cuts the report at "Score:" and compares all that follows, so any further section after
  // "Header:" would fail the test.
  EXPECT_EQ(text.out.substr(text.out.find("Score:")),
            "Score: 0 points x 1 multiplier = 0\n"
            "\n"
            "Header:\n"
            "  CONTEST: other-contest\n");
  // The contest's name is not copied from the log but written anew for the part that was scored;
  // with CQ-WPX-SSB left in, the entry would claim to belong to the other contest.
  const std::string start =
      "START-OF-LOG: 3.0\r\nCONTEST: IARU-FD-R1-DARC-SSB\r\n";
  EXPECT_EQ(readFile("entry.cbr").substr(0, start.size()), start);
  ProgramRun json = fdcheck({"--json", "--cty", kCty, "wpx.cbr"});
  ASSERT_EQ(json.status, 0) << json.err;
  size_t warnings = json.out.find("\"warnings\"");
  // The piece from "warnings" up to "period" holds the three lists of notes, so the test sees that
  // two are empty and that the third has exactly one member.
  EXPECT_EQ(json.out.substr(warnings, json.out.find(", \"period\"") - warnings),
            "\"warnings\": [], \"header\": [{\"tag\": \"CONTEST\", "
            "\"reason\": \"other-contest\", \"text\": \"The log names the "
            "contest CQ-WPX-SSB, not the Field Day; check that it is the "
            "right log.\"}], \"log\": []");
}

// An output that exists and is no regular file is refused and stays as it
// was; the device is the test's own copy of the null device (making one
// needs root). A loop of links is refused too.
TEST(Fdcheck, ACabrilloOutputThatIsNoFileIsRefused) {
  namespace fs = std::filesystem;
  ContestDir dir;
  const std::string log = checkerFixture("worked-portable.log");
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  // Device nodes can be made by root alone. The rows marked needsRoot and the later checks of the
  // node and its link are left out for other users, and the count of directory entries at the end
  // changes with it.
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(mknod("null", S_IFCHR | 0666, makedev(1, 3)), 0);
    fs::create_symlink("null", "to-device");
  }
  // The first argument of create_symlink is what the link leads to, the second its own name. The
  // two links lead to each other, and the first may be made before its target exists.
  fs::create_symlink("loop-b", "loop-a");
  fs::create_symlink("loop-a", "loop-b");
  const struct {
    const char* output;
    bool needsRoot;
    const char* message;
  } cases[] = {
      {"folder", false, "fdcheck: folder: not a regular file\n"},
      {"fifo", false, "fdcheck: fifo: not a regular file\n"},
      {"null", true, "fdcheck: null: not a regular file\n"},
      {"to-device", true,
       "fdcheck: to-device: it leads to null, not a regular file\n"},
      {"loop-a", false, "fdcheck: loop-a: Too many levels of symbolic links\n"},
  };
  for (const auto& c : cases) {
    if (c.needsRoot && !root) continue;
    ProgramRun r = fdcheck({"--cty", kCty, "--cabrillo", c.output, log});
    EXPECT_EQ(r.status, 1) << c.output;
    EXPECT_EQ(r.err, c.message) << c.output;
    EXPECT_EQ(r.out, "") << c.output;
  }
  // After the refusals each output must still be what it was: the folder empty, the FIFO a FIFO,
  // the links still links. A program that put a finished file in the place of the name given would
  // have turned them into regular files.
  EXPECT_TRUE(fs::is_directory("folder"));
  EXPECT_TRUE(fs::is_empty("folder"));
  EXPECT_TRUE(fs::is_fifo("fifo"));
  if (root) {
    // symlink_status looks at the name itself and does not follow a link, so this holds only if
    // the node itself is still there.
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status("null")));
    EXPECT_TRUE(fs::is_symlink("to-device"));
  }
  EXPECT_TRUE(fs::is_symlink("loop-a"));
  // No temporary file was made beside any of them.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(".")) {
    (void)entry;
    ++entries;
  }
  // The folder, the FIFO and the two looping links make 4; root adds the device and the link to
  // it, which makes 6. Any further entry would be something fdcheck left behind.
  EXPECT_EQ(entries, root ? 6 : 4);
}

// The entry is never written over a file the run reads, also not through a
// link: the log would lose its malformed QSOs, an ADIF log its format.
TEST(Fdcheck, TheEntryNeverReplacesAnInput) {
  // The inputs are copied into the test's directory, so that a failure of the protection would
  // destroy a copy and not a fixture. The rows name the same file in other ways, through a link
  // and with "./" in front, so a comparison of the names as given would not be enough to pass.
  ContestDir dir;
  const std::string original = readFile(checkerFixture("worked-portable.log"));
  writeFile("own.log", original);
  writeFile("own-cty.dat", readFile(kCty));
  writeFile("header.txt", "SOAPBOX: hello\n");
  std::filesystem::create_symlink("own.log", "link.cbr");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--cty", kCty, "--cabrillo", "own.log", "own.log"},
       "fdcheck: --cabrillo own.log would overwrite the log (see 'fdcheck "
       "--help')\n"},
      {{"--cty", kCty, "--cabrillo", "link.cbr", "own.log"},
       "fdcheck: --cabrillo link.cbr would overwrite the log (see 'fdcheck "
       "--help')\n"},
      {{"--cty", "own-cty.dat", "--cabrillo", "./own-cty.dat", "own.log"},
       "fdcheck: --cabrillo ./own-cty.dat would overwrite the country file"},
      {{"--cty", kCty, "--cabrillo", "header.txt", "--header", "header.txt",
        "own.log"},
       "fdcheck: --cabrillo header.txt would overwrite the header file"},
  };
  for (const auto& c : cases) {
    std::string name = testing::PrintToString(c.args);
    ProgramRun r = fdcheck(c.args);
    EXPECT_EQ(r.status, 2) << name;
    // The message must begin with the expected text; two of the rows leave out the pointer to
    // --help at its end.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << name << ": " << r.err;
    EXPECT_EQ(r.out, "") << name;
  }
  // The status alone would not show that an input was damaged before the refusal, so the contents
  // of all three are compared with what was written at the start.
  expectFileHolds("own.log", original);
  expectSameFile("own-cty.dat", kCty);
  expectFileHolds("header.txt", "SOAPBOX: hello\n");
}

// A link given as the output is written through: the file it leads to (at
// the end of a chain of links) gets the entry, its temporary file made
// beside it, and the links stay. A link to a file yet to be made makes it.
TEST(Fdcheck, ACabrilloOutputThatIsALinkIsWrittenThrough) {
  namespace fs = std::filesystem;
  // second-link leads to entry.cbr, which is itself a link to keep/entry.cbr, so two steps have to
  // be followed. new-link leads by an absolute path to a file that does not exist yet, the case in
  // which a simple test for existence says that there is nothing there.
  ContestDir dir;
  const std::string log = checkerFixture("worked-portable.log");
  fs::create_directory("keep");
  writeFile("keep/entry.cbr", "old\r\n");
  fs::create_symlink("keep/entry.cbr", "entry.cbr");
  fs::create_symlink("entry.cbr", "second-link");
  fs::create_symlink(dir.path + "/keep/new.cbr", "new-link");
  for (const char* output : {"second-link", "new-link"}) {
    ProgramRun r = fdcheck({"--cty", kCty, "--cabrillo", output, log});
    EXPECT_EQ(r.status, 0) << output << ": " << r.err;
  }
  // All three names must still be links. Replacing the name given on the command line, instead of
  // the file at the end of the chain, would leave a regular file here and the old text in keep.
  for (const char* link : {"entry.cbr", "second-link", "new-link"}) {
    EXPECT_TRUE(fs::is_symlink(link)) << link;
  }
  for (const char* file : {"keep/entry.cbr", "keep/new.cbr"}) {
    std::string entry = readFile(file);
    // The old content "old" must be gone and the new file complete: both are checked for their
    // first line and for the claimed score of the worked example.
    EXPECT_EQ(entry.substr(0, 19), "START-OF-LOG: 3.0\r\n") << file;
    EXPECT_NE(entry.find("\r\nCLAIMED-SCORE: 57\r\n"), std::string::npos)
        << file;
  }
  int entries = 0;
  for (const auto& entry : fs::directory_iterator("keep")) {
    (void)entry;
    ++entries;
  }
  // Exactly the two entries are in keep. The temporary file is made in this directory, so one that
  // was left over would be counted here.
  EXPECT_EQ(entries, 2);
}

// The forms of the small CT run, by today's rules: a fixed station scores
// fixed stations 0, and the multipliers are the countries per band.
TEST(Fdcheck, SheetsOfTheSmallRun) {
  // Builds the expected sheets line by line with the small helpers below and compares whole files.
  // The run logs its QSOs on 10, 10, 20, 10, 20 and 40 m; the fourth is a duplicate, so 5 count.
  // By band the points are 0, 8 and 0 and the multipliers 2, 2 and 1, which gives 8 x 5 = 40.
  ContestDir dir;
  ProgramRun r =
      fdcheck({"--json", "--cty", kCty, "--sheets", "forms",
               std::string(TAVO_SOURCE_DIR) + "/tests/fixtures/small_run"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"qsos\": 5, \"points\": 8, \"multipliers\": 5, "
                       "\"score\": 40"),
            std::string::npos)
      << r.out;

  // The page number is fixed at 1, so this heading fits only sheets with a single page.
  auto header = [](const std::string& band) {
    return std::vector<std::string>{
        "                 IARU-Region 1 Fieldday                      Seite 1",
        "",
        "      Rufzeichen: DL0ABC          Mode: CW          Band: " + band +
            " Meter",
        "",
        "       Tag     Zeit   Call           Sent        Rcvd      Multi Pkte",
        ""};
  };
  // Makes one QSO line of fixed columns. The call is filled up or cut to 13 characters, and rcvd
  // has to come with its 8 characters and mult with 5, blanks included. With a duplicate the mult
  // argument is not used: "  doppelt  " is 11 characters wide, as are the 5 blanks, the multiplier
  // and the blank of an ordinary line, so the points stay in their column.
  auto row = [](const char* date, const char* time, std::string call,
                const char* sent, const char* rcvd, const char* mult,
                const char* points, bool duplicate = false) {
    call.resize(13, ' ');
    std::string line = std::string("     ") + date + "  " + time + "  " + call +
                       " 599 " + sent + "    " + rcvd;
    return line + (duplicate ? std::string("  doppelt  ") + points
                             : std::string("     ") + mult + " " + points);
  };
  // This line stands on the sheet of the band being left and names the next one. Band has to be
  // three characters wide, as in "20 ". The last sheet of the log gets none, since no QSO follows
  // on another band.
  auto change = [](const char* band) {
    return std::string("                       Bandwechsel nach ") + band +
           " Meter";
  };
  // The same sums go into the line for this page and the one for all pages so far, which is right
  // as long as a sheet has one page. The form feed ends the page and belongs to the last line.
  auto foot = [](int mult, int points) {
    std::string sums = std::to_string(mult) + "   " + std::to_string(points);
    return std::vector<std::string>{
        "",
        "                                  Summen dieser Seite:       " + sums,
        "",
        "                             Gesamtsummen bis hierher:       " + sums +
            "\f"};
  };
  // Puts heading, QSO lines and foot together. The sums are given by hand and not added up from
  // the lines, so a wrong sum in the program cannot be repeated by the test.
  auto sheet = [&](const std::string& band, std::vector<std::string> rows,
                   int mult, int points) {
    std::vector<std::string> lines = header(band);
    lines.insert(lines.end(), rows.begin(), rows.end());
    for (const std::string& l : foot(mult, points)) lines.push_back(l);
    return dosLines(lines);
  };
  expectFileHolds(
      "forms/FDCW26.10",
      sheet(
          "10",
          {row("06.06.26", "1500", "DL1ABC", "   1", "599 001 ", "DL   ", "0"),
           row("06.06.26", "1501", "W1AW", "   2", "599 002 ", "K    ", "0"),
           change("20 "),
           row("06.06.26", "1520", "DL1ABC", "   4", "599 004 ", "", "0", true),
           change("20 ")},
          2, 0));
  expectFileHolds("forms/FDCW26.20",
                  sheet("20",
                        {row("06.06.26", "1510", "DL1ABC/P", "   3", "599 003 ",
                             "DL   ", "4"),
                         change("10 "),
                         row("07.06.26", "0100", "OE/DL1ABCD/P", "   5",
                             "599 1234", "OE   ", "4"),
                         change("40 ")},
                        2, 8));
  expectFileHolds("forms/FDCW26.40",
                  sheet("40",
                        {row("07.06.26", "0200", "UA9ABC", "   6", "599 017 ",
                             "UA9  ", "0")},
                        1, 0));
  // A band without QSOs still gets its file, but an empty one, without heading or sums.
  for (const char* band : {"15", "80", "160"}) {
    expectFileHolds(std::string("forms/FDCW26.") + band, "");
  }
  expectFileHolds(
      "forms/FDCW26.SUM",
      dosLines({"",
                "",
                "",
                "        Vorlage zum Ausf\x81llen des "
                "Original-Abrechnungsbogens",
                "",
                "",
                "                        QSOs      Punkte    Multiplikator",
                "",
                "                 1.8      0          0             0",
                "",
                "                 3.5      0          0             0",
                "",
                "                 7        1          0             1",
                "",
                "                 14       2          8             2",
                "",
                "                 21       0          0             0",
                "",
                "                 28       2          0             2",
                "",
                std::string(58, ' ') + "Gesamtpunktzahl",
                "",
                "              Summe     5       8     X      5    =    "
                "40\f"}));
}

// Doubts about the whole log leave the score and exit status alone and are
// listed last, under "Log:" and as "log"; a missing binary log is still an
// input that is missing.
TEST(Fdcheck, DoubtsAboutTheWholeLog) {
  // Only part of the binary log is copied, so its record count no longer fits the listing: 2
  // records against 6 QSOs. The 6 are the QSOs listed, the duplicate included, and not the 5 that
  // count for the score.
  ContestDir dir;
  const std::string smallRun =
      std::string(TAVO_SOURCE_DIR) + "/tests/fixtures/small_run/";
  std::filesystem::create_directory("ct");
  writeFile("ct/FDCW26.ALL", readFile(smallRun + "FDCW26.ALL"));
  writeFile("ct/FDCW26.BIN", readFile(smallRun + "FDCW26.BIN").substr(0, 472));
  ProgramRun ct = fdcheck({"--cty", kCty, "ct"});
  EXPECT_EQ(ct.status, 0) << ct.err;
  // Compares from "Log:" to the end of the output, which also shows that this section is the last
  // one.
  EXPECT_EQ(ct.out.substr(ct.out.find("\nLog:")),
            "\nLog:\n"
            "  binary-log: The binary log holds 2 QSO records for the "
            "listing's 6 QSOs: it may be cut short or another contest's.\n");

  writeFile("late.cbr",
            "START-OF-LOG: 3.0\n"
            "CALLSIGN: DK1ABC\n"
            "CATEGORY-OPERATOR: SINGLE-OP\n"
            "CATEGORY-POWER: LOW\n"
            "QSO: 7010 CW 2026-06-06 1500 DK1ABC 599 1 DL1ABC 599 1\n"
            "QSO: 7010 CW 2026-06-06 1501 DK1ABC 599 2\n"
            "QSO: 7010 CW 2026-06-06 1502 DK1ABC 599 3 DL2ABC 599 3\n"
            "END-OF-LOG:\n");
  // The QSOs are of 2026 and the year is given as 2025, so both well-formed ones lie outside the
  // period. The third is malformed and does not enter into "2 of 2"; it is counted by the second
  // note, about the QSOs left out of an entry.
  ProgramRun json = fdcheck({"--json", "--cty", kCty, "--year", "2025",
                             "--cabrillo", "entry.cbr", "late.cbr"});
  EXPECT_EQ(json.status, 0) << json.err;
  std::string::size_type header = json.out.find("\"header\"");
  EXPECT_EQ(json.out.substr(header, json.out.find(", \"period\"") - header),
            "\"header\": [], \"log\": [{\"reason\": \"period\", \"text\": "
            "\"Of 2 well-formed QSOs, 2 lie outside the contest period "
            "2025-06-07 15:00 to 2025-06-08 14:59 UTC: check the part and "
            "year (--part, --year) and the log's clock.\"}, {\"reason\": "
            "\"dropped\", \"text\": \"A written Cabrillo entry leaves out 1 "
            "malformed QSO, which the flagged list names.\", \"count\": "
            "1}]");
  // The same two notes are expected as messages, where the numbers and the limits of the period
  // are values of their own and need not be picked out of a sentence.
  EXPECT_NE(json.out.find("{\"code\": \"period\", \"values\": {\"qsos\": 2, "
                          "\"outside\": 2, \"start\": \"2025-06-07 15:00\", "
                          "\"end\": \"2025-06-08 14:59\"}}, {\"code\": "
                          "\"dropped\", \"values\": {\"count\": 1}}"),
            std::string::npos)
      << json.out;
  // The binary log's note names the file as the directory holds it.
  ProgramRun ctJson = fdcheck({"--json", "--cty", kCty, "ct"});
  EXPECT_NE(ctJson.out.find("{\"code\": \"binary-log\", \"values\": "
                            "{\"records\": 2, \"qsos\": 6, \"file\": "
                            "\"FDCW26.BIN\"}}"),
            std::string::npos)
      << ctJson.out;

  // A binary log that is too short is a doubt and ends with status 0; one that is not there at all
  // ends the run with status 1 and no report. The short one must have been checked before it is
  // removed here.
  std::filesystem::remove("ct/FDCW26.BIN");
  ProgramRun missing = fdcheck({"--cty", kCty, "ct"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "fdcheck: ct/FDCW26.BIN: No such file or directory\n");
  EXPECT_EQ(missing.out, "");
}

// The sheets go into a directory only under TAVO's lock on it: while another
// run holds it, fdcheck neither sweeps nor writes, and says why in one line.
// Without it the temporary sheets of a killed run go.
TEST(Fdcheck, SheetsOnlyUnderTheDirectoryLock) {
  // The file planted in forms looks like the unfinished sheet of another run. The first run, made
  // while the lock is held, must leave it alone; the second, with the lock free, must remove it
  // and write its own sheets. The lock has to be taken before the first run and let go before the
  // second.
  ContestDir dir;
  const std::string log =
      std::string(TAVO_SOURCE_DIR) + "/tests/fixtures/small_run";
  std::filesystem::create_directory("forms");
  writeFile("forms/.FDCW26.40.tavo-new", "a running TAVO's sheet");
  // A lock made with flock belongs to the opened file, so a child that inherited the descriptor
  // would share it. O_CLOEXEC keeps it out of the programs started here, and fdcheck meets the
  // lock as a stranger's.
  int held = open("forms", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // LOCK_NB makes the test fail at once if the lock cannot be had, where a plain request would
  // wait.
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  ProgramRun refused = fdcheck({"--cty", kCty, "--sheets", "forms", log});
  // Closing the one descriptor releases the lock. It comes before the checks, so the second run
  // finds the directory free even if one of them fails.
  close(held);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "fdcheck: forms: another run is working in this directory\n");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("forms"))
    names.push_back(e.path().filename().string());
  // The directory must hold the planted file and nothing else: it was not swept, and no sheet,
  // finished or temporary, was added.
  EXPECT_EQ(names, std::vector<std::string>{".FDCW26.40.tavo-new"});

  ProgramRun r = fdcheck({"--cty", kCty, "--sheets", "forms", log});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fileExists("forms/.FDCW26.40.tavo-new"));
  EXPECT_TRUE(fileExists("forms/FDCW26.40"));
}

// Repeats the known scores with the country file of the installed package in place of the fixture,
// to show that the fixture does not flatter the results, and is skipped where the package is
// missing. It also checks that this file is the default without --cty, and that the hours of each
// band add up to its QSOs.
TEST(Fdcheck, RealCountryFile) {
  const char* real = "/usr/share/hamradio-files/cty.dat";
  if (!fileExists(real)) GTEST_SKIP() << "hamradio-files is not installed";
  ContestDir dir;
  for (const auto& [log, score] :
       {std::pair{"worked-portable.log", "\"score\": 57"},
        std::pair{"worked-fixed.log", "\"score\": 30"}}) {
    ProgramRun r = fdcheck({"--json", "--cty", real, checkerFixture(log)});
    EXPECT_EQ(r.status, 0) << log << r.err;
    EXPECT_NE(r.out.find(score), std::string::npos) << log << r.out;
  }
  // Without --cty the package's file is the default.
  ProgramRun r = fdcheck({"--json", checkerFixture("worked-portable.log")});
  EXPECT_NE(r.out.find("\"score\": 57"), std::string::npos) << r.out;
  // The small run's countries are all in the real file; W1AW and UA9ABC
  // are their own multipliers.
  r = fdcheck({"--json", "--cty", real,
               std::string(TAVO_SOURCE_DIR) + "/tests/fixtures/small_run"});
  // The same score as with the fixture, 8 points x 5 multipliers. A prefix of the small run that
  // the installed file placed in another country would change the multipliers and with them this
  // number.
  EXPECT_NE(r.out.find("\"score\": 40"), std::string::npos) << r.out;
  expectHoursSumToQsos(r.out);
}

}  // namespace

namespace {

// The bundled sample log as CT left it and as the ADIF export of the same
// QSOs give one result, and so does the Cabrillo entry written from it.
TEST(Fdcheck, SampleLogFromEverySource) {
  // The countries of a whole log are needed here, so the test uses the installed file and is
  // skipped without it. The samples are copied to names of the form FD<mode><yy>, by which fdcheck
  // finds a listing in a directory.
  const char* real = "/usr/share/hamradio-files/cty.dat";
  if (!fileExists(real)) GTEST_SKIP() << "hamradio-files is not installed";
  ContestDir dir;
  std::filesystem::create_directory("ct");
  const std::string samples = std::string(TAVO_SOURCE_DIR) + "/samples/";
  writeFile("ct/FDCW26.ALL", readFile(samples + "listing-CW.ALL"));
  writeFile("ct/FDCW26.BIN", readFile(samples + "binlog-CW.BIN"));
  ProgramRun ct = fdcheck({"--json", "--cty", real, "ct"});
  ASSERT_EQ(ct.status, 0) << ct.err;
  // Pins the number of QSOs. The comparisons below are between outputs of fdcheck itself and would
  // also hold if every source lost the same QSOs.
  EXPECT_NE(ct.out.find("\"qsos\": 347,"), std::string::npos) << ct.out;
  ProgramRun adif = fdcheck({"--json", "--cty", real, "--cabrillo", "entry.cbr",
                             samples + "log-CW.adi"});
  EXPECT_EQ(adif.status, 0) << adif.err;
  // The whole reports are compared except for the line numbers, which depend on the format:
  // points, flags, hours and messages must not depend on where the log came from.
  EXPECT_EQ(withoutLines(adif.out), withoutLines(ct.out));
  // The entry writes serials in four digits: its exchanges as logged are
  // its own.
  ProgramRun again = fdcheck({"--json", "--cty", real, "entry.cbr"});
  // Takes the exchanges out of the flagged QSOs and warnings, since they are shown as each file
  // has them and a serial filled up with zeros is another text for the same number. As in
  // withoutLines, the match begins at the comma, and the pattern needs its own raw string
  // delimiter.
  const std::regex exchanges(R"re(, "(sent|received)": "[^"]*")re");
  EXPECT_EQ(std::regex_replace(withoutLines(again.out), exchanges, ""),
            std::regex_replace(withoutLines(ct.out), exchanges, ""));
  // Checks the hours against the bands within one report. The equal reports above cannot show
  // this, because a wrong distribution over the hours would be the same in each of them.
  expectHoursSumToQsos(ct.out);
}

}  // namespace
