// Bad contest files through whole runs of TAVO (in-process, virtual
// platform, the real converter) and through BZK: empty, binary, overlong,
// oddly ended and very large inputs, inputs that cannot be read, directories
// in place of files, a full disk and a converter that leaves nothing. Each
// case names its outcome: a complete run with the sheets or totals the rules
// give, an orderly stop with its box, or a failed file operation with its
// run-time error. No early stop leaves a sheet or a converter output behind.
// The big inputs are generated here.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/virtual_control.h"
#include "run/driver.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
namespace virt = platform::virt;

const char* const kSheets[] = {"FDCW26.10", "FDCW26.15", "FDCW26.20",
                               "FDCW26.40", "FDCW26.80", "FDCW26.160",
                               "FDCW26.SUM"};

// A QSO line of the listing in the 76 layout: time 2-5, call 7-16, report
// 18-20, sent number 22-25, received from 29, multiplier mark from 61, band
// from 76.
std::string qsoLine(const std::string& time, const std::string& call,
                    const std::string& sent, const std::string& received,
                    const std::string& mark, const std::string& band) {
  std::string line(78, ' ');
  putAt(line, 2, time);
  putAt(line, 7, call);
  putAt(line, 18, "599");
  putAt(line, 22, sent);
  putAt(line, 29, received);
  putAt(line, 61, mark);
  putAt(line, 76, band);
  return line;
}

// The fixture's listing as its lines, without their CR LF.
std::vector<std::string> fixtureLines(const std::string& file) {
  std::string bytes = readFile(file);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines,
                   const std::string& end) {
  std::string s;
  for (const std::string& line : lines) s += line + end;
  return s;
}

// Bytes of every value except CR and Ctrl-Z, which would end the line or the
// content; column 18 is a NUL, so the line is never a QSO line.
std::string garbageLine(unsigned seed, size_t length) {
  std::string line;
  for (size_t i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    char c = static_cast<char>(seed >> 16);
    if (c == '\r' || c == '\x1A') c = '\0';
    line += c;
  }
  if (line.size() >= 18) line[17] = '\0';
  return line;
}

void insertLines(const std::string& file, size_t at,
                 const std::vector<std::string>& extra) {
  std::vector<std::string> lines = fixtureLines(file);
  lines.insert(lines.begin() + static_cast<long>(at), extra.begin(),
               extra.end());
  writeFile(file, dosLines(lines));
}

// A binary log: the 398-byte header and count copies of the fixture's six
// records, then tail extra bytes.
void writeBin(size_t copies, size_t tail) {
  std::string fixture = readFile(std::string(TAVO_SOURCE_DIR) +
                                 "/tests/fixtures/small_run/FDCW26.BIN");
  std::string records = fixture.substr(398);
  std::string bin = fixture.substr(0, 398);
  bin.reserve(398 + records.size() * copies + tail);
  for (size_t i = 0; i < copies; ++i) bin += records;
  bin += std::string(tail, '\x07');
  writeFile("FDCW26.BIN", bin);
}

void writeConverterScript(const std::string& body) {
  writeFile("BZK.EXE", "#!/bin/sh\n" + body + "\n");
  fs::permissions("BZK.EXE", fs::perms::owner_all);
}

// A country line of zone 14 whose two prefixes are binary, one with a NUL.
constexpr char kBinaryEntry[] = "\x01\x02: 14: 28: EU: \x80\x81,\xff\x00;";

struct Totals {
  int qsos, points, mult;
  long long score;
};

// The fixture's run: 10 m DL1ABC 2 and W1AW 3 points (the duplicate 0),
// 20 m DL1ABC/P 4 and OE/DL1ABCD/P (completed by the converter) 4, 40 m
// UA9ABC (look-alike) 3; five multiplier marks.
constexpr Totals kFixtureTotals = {5, 16, 5, 80};
// With no prefixes every station is non-European: 3 and 3, 6 and 6, 3.
constexpr Totals kNoPrefixTotals = {5, 21, 5, 105};
// Without the converter's corrections OE/DL1ABCD stays cut: it is European
// and not portable, 2 points instead of 4.
constexpr Totals kNoCorrectionTotals = {5, 14, 5, 70};

struct FatalCase {
  const char* name;
  std::function<void()> prepare;
  int code;
  const char* message;            ///< what standard error says, as a pattern
  std::vector<std::string> left;  ///< entries the case made in sheets' places
  /// With a name, a full disk: the run gets a file size limit one byte below
  /// the size of that expected sheet (SIGXFSZ ignored, so the write fails).
  const char* fullBelow = nullptr;
  /// The case runs also over the complete set of an earlier good run, which
  /// it must leave as it was.
  bool afterGoodRun = true;
};

class BadInputs : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(builtProgram("BZK.EXE"))) {
      GTEST_SKIP() << "the converter is not built";
    }
  }

  // A fresh contest directory with the fixture and the converter, the date
  // of the CW contest of 2026.
  void freshContest() {
    dir.reset();
    dir = std::make_unique<ContestDir>();
    virt::reset();
    virt::setDate({10, 6, 2026});
    copyFixture("small_run");
    copyConverter();
    run = std::make_unique<RunContext>();
    forms = std::make_unique<FormRuntime>();
  }

  void expectNoOutputs(const std::vector<std::string>& allowed = {}) {
    for (const char* sheet : kSheets) {
      bool isAllowed = false;
      for (const std::string& a : allowed) isAllowed |= a == sheet;
      if (!isAllowed) {
        EXPECT_FALSE(fileExists(sheet)) << sheet;
      }
    }
    expectNoLeftovers();
  }

  // No converter output (a directory the case made aside) and no temporary
  // sheet file.
  void expectNoLeftovers() {
    for (const char* res : {"FDCW26.RES", "FDCW26.res"}) {
      EXPECT_FALSE(fs::is_regular_file(res)) << res;
      if (!fs::is_directory(res)) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(res))) << res;
      }
    }
    for (const fs::directory_entry& e : fs::directory_iterator(".")) {
      std::string name = e.path().filename().string();
      EXPECT_EQ(name.find(".tavo-new"), std::string::npos) << name;
    }
  }

  void expectFixtureSheets() {
    for (const char* sheet : kSheets) {
      expectSameFile(sheet, std::string("expected/") + sheet);
    }
  }

  // Each case ends the run with its run-time error, once in a directory
  // without sheets, which it leaves without any (only the entries the case
  // made stay), and once after a good run, whose seven sheets it leaves as
  // they were.
  void runFatalCases(const std::vector<FatalCase>& cases) {
    for (const FatalCase& c : cases) {
      for (bool afterGoodRun : {false, true}) {
        if (afterGoodRun && !c.afterGoodRun) continue;
        SCOPED_TRACE(std::string(c.name) +
                     (afterGoodRun ? ", after a good run" : ""));
        freshContest();
        if (afterGoodRun) {
          ASSERT_EQ(runTavo(*run, *forms), 0);
          freshRun();
        }
        c.prepare();
        rlim_t limit = 0;
        if (c.fullBelow != nullptr) {
          limit = readFile(std::string("expected/") + c.fullBelow).size() - 1;
        }
        EXPECT_EXIT(runLimited(limit), testing::ExitedWithCode(c.code),
                    c.message);
        if (afterGoodRun) {
          expectFixtureSheets();
          expectNoLeftovers();
        } else {
          expectNoOutputs(c.left);
        }
      }
    }
  }

  // The run, with a file size limit when limit is not 0.
  void runLimited(rlim_t limit) {
    if (limit > 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      struct rlimit size = {limit, limit};
      setrlimit(RLIMIT_FSIZE, &size);
    }
    runTavo(*run, *forms);
  }

  // A new run in the same directory.
  void freshRun() {
    virt::reset();
    virt::setDate({10, 6, 2026});
    run = std::make_unique<RunContext>();
    forms = std::make_unique<FormRuntime>();
  }

  std::unique_ptr<ContestDir> dir;
  std::unique_ptr<RunContext> run;
  std::unique_ptr<FormRuntime> forms;
};

struct CompleteCase {
  const char* name;
  std::function<void()> prepare;
  bool fixtureSheets;  ///< the sheets are exactly the fixture's expected ones
  Totals totals;
};

TEST_F(BadInputs, RunsThatComplete) {
  const std::string cty = "FD.CTY";
  const std::string all = "FDCW26.ALL";
  const CompleteCase cases[] = {
      {"empty country file", [&] { writeFile(cty, ""); }, false,
       kNoPrefixTotals},
      {"empty binary log", [&] { writeFile("FDCW26.BIN", ""); }, false,
       kNoCorrectionTotals},
      {"binary log with its header only", [] { writeBin(0, 0); }, false,
       kNoCorrectionTotals},
      {"binary log with a partial last record", [] { writeBin(1, 20); }, true,
       kFixtureTotals},
      {"binary log of 300,000 records", [] { writeBin(50000, 0); }, true,
       kFixtureTotals},
      {"garbage and NUL lines in the listing",
       [&] {
         std::vector<std::string> lines = fixtureLines(all);
         lines[0] = garbageLine(1, 200);
         lines[1] = std::string(80, '\0');
         lines.insert(lines.begin() + 9, garbageLine(2, 255));
         lines.insert(lines.begin() + 9, std::string(300, '\0'));
         lines.push_back(garbageLine(3, 90));
         writeFile(all, dosLines(lines));
       },
       true, kFixtureTotals},
      {"garbage and NUL lines in the country file",
       [&] {
         insertLines(cty, 1,
                     {garbageLine(4, 200), std::string(100, '\0'),
                      // An entry line with binary prefixes adds them and
                      // nothing else.
                      std::string(kBinaryEntry, sizeof kBinaryEntry - 1)});
       },
       true, kFixtureTotals},
      {"a QSO line of 10,000 characters",
       [&] {
         std::vector<std::string> lines = fixtureLines(all);
         lines[7] += std::string(9920, 'x');
         writeFile(all, dosLines(lines));
       },
       true, kFixtureTotals},
      {"a line of 10,000 characters with NOT EUROPE past column 255",
       [&] {
         std::string line(10000, '-');
         line.replace(5000, 10, "NOT EUROPE");
         insertLines(all, 9, {line});
       },
       true, kFixtureTotals},
      {"a country line of 10,000 characters",
       [&] {
         std::vector<std::string> lines = fixtureLines(cty);
         lines[0] += std::string(10000, 'Z');
         // Its prefixes lie past column 255 and are not read.
         lines.push_back("Nowhere: 14: 28: EU:" + std::string(9000, ' ') +
                         "W1,K;");
         writeFile(cty, dosLines(lines));
       },
       true, kFixtureTotals},
      {"CR-only line ends",
       [&] {
         writeFile(all, joined(fixtureLines(all), "\r"));
         writeFile(cty, joined(fixtureLines(cty), "\r"));
       },
       true, kFixtureTotals},
      // An LF is an ordinary character: the whole country file is one line
      // of its first 255 characters, a line of zone 14 that names "AS".
      {"LF-only country file",
       [&] { writeFile(cty, joined(fixtureLines(cty), "\n")); }, false,
       kNoPrefixTotals},
      {"a country file of 20,000 prefixes",
       [&] {
         std::vector<std::string> lines;
         for (int n = 0; n < 1000; ++n) {
           std::string line = "Land " + std::to_string(n) + ": 14: 28: EU: ";
           for (int k = 0; k < 20; ++k) {
             line += "Q" + std::to_string(10000 + n * 20 + k).substr(1) +
                     (k < 19 ? "," : ";");
           }
           lines.push_back(line);
         }
         std::vector<std::string> fixture = fixtureLines(cty);
         lines.insert(lines.end(), fixture.begin(), fixture.end());
         writeFile(cty, dosLines(lines));
       },
       true, kFixtureTotals},
  };
  for (const CompleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    freshContest();
    c.prepare();
    EXPECT_EQ(runTavo(*run, *forms), 0);
    EXPECT_EQ(run->total.qsos, c.totals.qsos);
    EXPECT_EQ(run->total.points, c.totals.points);
    EXPECT_EQ(run->total.mult, c.totals.mult);
    EXPECT_EQ(run->total.score, c.totals.score);
    if (c.fixtureSheets) expectFixtureSheets();
    for (const char* sheet : kSheets) EXPECT_TRUE(fileExists(sheet)) << sheet;
    EXPECT_FALSE(fileExists("FDCW26.RES"));
    EXPECT_FALSE(fileExists("FDCW26.res"));
    EXPECT_EQ(virt::keyWaits().size(), 1u);
  }
  // The big country file was read whole: its 20,000 prefixes and the
  // fixture's 12 European ones.
  EXPECT_EQ(run->europePrefixes.size(), 20012u);
}

TEST_F(BadInputs, AListingOf200000Lines) {
  freshContest();
  std::vector<std::string> lines = fixtureLines("FDCW26.ALL");
  lines.resize(7);
  // DL1ABC on 10 m, European and fixed: 2 points each; every 1000th QSO
  // carries a multiplier mark.
  for (int n = 1; n <= 200000; ++n) {
    lines.push_back(qsoLine("1500", "DL1ABC", std::to_string(n % 10000),
                            "599 001", n % 1000 == 0 ? "DL" : "", "10 "));
  }
  writeFile("FDCW26.ALL", dosLines(lines));
  EXPECT_EQ(runTavo(*run, *forms), 0);
  EXPECT_EQ(run->total.qsos, 200000);
  EXPECT_EQ(run->total.points, 400000);
  EXPECT_EQ(run->total.mult, 200);
  EXPECT_EQ(run->total.score, 80000000);

  // 40 rows a page: 5000 pages, each ended by a form feed.
  std::string sheet = readFile("FDCW26.10");
  size_t pages = 0;
  for (char c : sheet) pages += c == '\f';
  EXPECT_EQ(pages, 5000u);
  EXPECT_NE(sheet.find("Seite 5000\r\n"), std::string::npos);
  std::string last = "Gesamtsummen bis hierher:       200   400000\f\r\n";
  EXPECT_EQ(sheet.substr(sheet.size() - last.size()), last);
  // The summary sheet keeps every digit.
  std::string sum = readFile("FDCW26.SUM");
  EXPECT_NE(sum.find("\r\n                 28    200000       400000"
                     "           200\r\n"),
            std::string::npos);
  EXPECT_NE(sum.find("Summe     200000       400000     X      200    =    "
                     "80000000\f\r\n"),
            std::string::npos);
}

// Calls, exchanges and lines of odd widths, all on 160 m, so that they are
// the rows of the band table the run leaves.
TEST_F(BadInputs, CallsAndExchangesOfOddWidths) {
  freshContest();
  struct Row {
    std::string line;
    const char* call;      ///< the row's call, 13 characters
    const char* received;  ///< the row's received exchange
    const char* points;
  } rows[] = {
      // One character: no prefix of the country file begins it.
      {qsoLine("1500", "A", "1", "599 001", "", "160"), "A            ",
       "599 001 ", "3"},
      // The full ten characters, no blank behind them.
      {qsoLine("1501", "DL1ABCDEFG", "2", "599 002", "", "160"),
       "DL1ABCDEFG   ", "599 002 ", "2"},
      // Two characters, the call is the prefix.
      {qsoLine("1502", "DL", "3", "599 003", "", "160"), "DL           ",
       "599 003 ", "2"},
      // A blank inside the call: the part in front of it is looked up.
      {qsoLine("1503", "DL 1ABC", "4", "599 004", "", "160"), "DL 1ABC      ",
       "599 004 ", "2"},
      // A received exchange longer than its 8 columns is cut.
      {qsoLine("1504", "W1AW", "5", "599 123456", "", "160"), "W1AW         ",
       "599 1234", "3"},
      // No received exchange at all.
      {qsoLine("1505", "W1AW", "6", "", "", "160"), "W1AW         ", "        ",
       "3"},
      // A sent number of five digits keeps its first four.
      {qsoLine("1506", "OE1XYZ", "12345", "599 007", "", "160"),
       "OE1XYZ       ", "599 007 ", "2"},
  };
  std::vector<std::string> lines = fixtureLines("FDCW26.ALL");
  for (const Row& r : rows) lines.push_back(r.line);
  // Lines that end before or inside their band field belong to no band.
  lines.push_back(
      qsoLine("1507", "DL1ABC", "8", "599 008", "", "160").substr(0, 19));
  lines.push_back(
      qsoLine("1508", "DL1ABC", "9", "599 009", "", "160").substr(0, 77));
  writeFile("FDCW26.ALL", dosLines(lines));

  EXPECT_EQ(runTavo(*run, *forms), 0);
  const BandTable& table = run->bandTable;
  ASSERT_EQ(table.rows.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].call);
    EXPECT_EQ(table.rows[i].call.str(), rows[i].call);
    EXPECT_EQ(table.rows[i].received.str(), rows[i].received);
    EXPECT_EQ(table.rows[i].points.str(), rows[i].points);
  }
  EXPECT_EQ(table.rows[6].sentNumber.str(), "1234");
}

struct StopCase {
  const char* name;
  std::function<void()> prepare;
  bool filesPresent;  ///< false: a presence check failed
  bool modeMismatch;
};

// Orderly stops: a box, the stop's exit code (11 for a missing input, 12
// for a listing without the date's mode), no sheet and no converter output;
// the converter is not started.
TEST_F(BadInputs, RunsThatStopWithABox) {
  auto replaceByDirectory = [](const char* name) {
    return [name] {
      fs::remove(name);
      fs::create_directory(name);
    };
  };
  const StopCase cases[] = {
      // No header: no mode in it.
      {"empty listing", [] { writeFile("FDCW26.ALL", ""); }, true, true},
      // An LF is an ordinary character: the listing is one line, and the
      // header's third line is empty.
      {"LF-only listing",
       [] {
         writeFile("FDCW26.ALL", joined(fixtureLines("FDCW26.ALL"), "\n"));
       },
       true, true},
      {"directory as listing", replaceByDirectory("FDCW26.ALL"), false, false},
      {"directory as binary log", replaceByDirectory("FDCW26.BIN"), false,
       false},
      {"directory as converter", replaceByDirectory("BZK.EXE"), false, false},
      {"directory as country file", replaceByDirectory("FD.CTY"), false, false},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    freshContest();
    c.prepare();
    EXPECT_EQ(runTavo(*run, *forms), c.filesPresent ? 12 : 11);
    EXPECT_EQ(run->filesPresent, c.filesPresent);
    EXPECT_EQ(run->modeMismatch, c.modeMismatch);
    EXPECT_TRUE(virt::programsRun().empty());
    EXPECT_EQ(virt::keyWaits().size(), 1u);
    expectNoOutputs();
  }
}

TEST_F(BadInputs, FailedFileOperations) {
  std::vector<FatalCase> cases = {
      {"empty converter",
       [] { writeFile("BZK.EXE", ""); },
       2,
       "TAVO: run-time error 2 \\(file not found\\) on FDCW26.RES",
       {}},
      {"a converter that leaves no output",
       [] { writeConverterScript("exit 0"); },
       2,
       "TAVO: run-time error 2 \\(file not found\\) on FDCW26.RES",
       {}},
      {"a converter that may not be run",
       [] { fs::permissions("BZK.EXE", fs::perms::owner_read); },
       2,
       "TAVO: run-time error 2 \\(file not found\\) on FDCW26.RES",
       {}},
      {"directory as converter output",
       [] { fs::create_directory("FDCW26.RES"); },
       5,
       "TAVO: run-time error 5 \\(file access denied\\) on FDCW26.RES",
       {}},
      // A converter output that is no regular file is never waited on, and
      // the FIFO or link goes with the run.
      {"FIFO as converter output",
       [] { writeConverterScript("mkfifo $1.RES"); },
       5,
       "TAVO: run-time error 5 \\(file access denied\\) on FDCW26.RES",
       {}},
      {"device as converter output",
       [] { writeConverterScript("ln -s /dev/zero $1.res"); },
       5,
       "TAVO: run-time error 5 \\(file access denied\\) on FDCW26.RES",
       {}},
      // A directory cannot be replaced by a sheet: the run stops when it
      // comes to that sheet, and no sheet takes its name.
      {"directory as a log sheet",
       [] { fs::create_directory("FDCW26.15"); },
       5,
       "TAVO: run-time error 5 \\(file access denied\\) on FDCW26.15",
       {"FDCW26.15"},
       nullptr,
       false},
      {"directory as the summary sheet",
       [] { fs::create_directory("FDCW26.SUM"); },
       5,
       "TAVO: run-time error 5 \\(file access denied\\) on FDCW26.SUM",
       {"FDCW26.SUM"},
       nullptr,
       false},
      // A full disk: the first sheet the limit cuts short fails; the
      // converter output is smaller than every limit.
      {"full disk while writing a log sheet",
       [] {},
       101,
       "TAVO: run-time error 101 \\(disk write error\\) on FDCW26.10",
       {},
       "FDCW26.10"},
      // Without the duplicate QSO every band sheet is smaller than the
      // summary sheet, which alone meets the limit.
      {"full disk while writing the summary sheet",
       [] {
         std::vector<std::string> lines = fixtureLines("FDCW26.ALL");
         std::erase_if(lines, [](const std::string& line) {
           return line.find("Duplicate QSO") != std::string::npos;
         });
         writeFile("FDCW26.ALL", dosLines(lines));
       },
       101,
       "TAVO: run-time error 101 \\(disk write error\\) on FDCW26.SUM",
       {},
       "FDCW26.SUM"},
  };
  // Reading /proc/self/mem from its start fails with an I/O error.
  if (fs::is_regular_file("/proc/self/mem")) {
    auto unreadableByDisk = [](const char* name) {
      return [name] {
        fs::remove(name);
        fs::create_symlink("/proc/self/mem", name);
      };
    };
    cases.push_back(
        {"a listing that fails to read",
         unreadableByDisk("FDCW26.ALL"),
         100,
         "TAVO: run-time error 100 \\(disk read error\\) on FDCW26.ALL",
         {}});
    cases.push_back({"a country file that fails to read",
                     unreadableByDisk("FD.CTY"),
                     100,
                     "TAVO: run-time error 100 \\(disk read error\\) on FD.CTY",
                     {}});
    // The converter's output is removed also when reading it fails.
    cases.push_back(
        {"a converter output that fails to read",
         [] { writeConverterScript("ln -s /proc/self/mem $1.RES"); },
         100,
         "TAVO: run-time error 100 \\(disk read error\\) on "
         "FDCW26.RES",
         {}});
  }
  runFatalCases(cases);
}

TEST_F(BadInputs, UnreadableInputs) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "running as root, who may read any file";
  }
  auto unreadable = [](const char* name) {
    return [name] { fs::permissions(name, fs::perms::none); };
  };
  runFatalCases({
      {"unreadable listing",
       unreadable("FDCW26.ALL"),
       5,
       "TAVO: run-time error 5 \\(file access denied\\) on FDCW26.ALL",
       {}},
      {"unreadable country file",
       unreadable("FD.CTY"),
       5,
       "TAVO: run-time error 5 \\(file access denied\\) on FD.CTY",
       {}},
      // The converter cannot open it and leaves no output.
      {"unreadable binary log",
       unreadable("FDCW26.BIN"),
       2,
       "TAVO: run-time error 2 \\(file not found\\) on FDCW26.RES",
       {}},
      {"unreadable converter",
       unreadable("BZK.EXE"),
       2,
       "TAVO: run-time error 2 \\(file not found\\) on FDCW26.RES",
       {}},
  });
}

}  // namespace
