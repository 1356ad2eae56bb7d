// Whole runs of TAVO in-process through the virtual platform over small
// contest directories, with the real converter started by TAVO.
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "common/cp437.h"
#include "platform/virtual_control.h"
#include "run/driver.h"
#include "tests/support/support.h"

namespace {

namespace virt = platform::virt;

const char* const kSheets[] = {"FDCW26.10", "FDCW26.15", "FDCW26.20",
                               "FDCW26.40", "FDCW26.80", "FDCW26.160",
                               "FDCW26.SUM"};

class WholeRun : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(builtProgram("BZK.EXE"))) {
      GTEST_SKIP() << "the converter is not built";
    }
    virt::reset();
    virt::setDate({10, 6, 2026});
    copyFixture("small_run");
    copyConverter();
  }
  ContestDir dir;
  RunContext run;
  FormRuntime forms;
};

// A row of the title's inner frame holding text from column on.
std::string innerRow(int column, const std::string& text) {
  return overlay("│    │" + std::string(68, ' ') + "│    │", column, text);
}

}  // namespace

// Three of the fixture's expected sheets are empty: a sheet that was never
// written, or is no file, must fail the comparison rather than pass as
// empty, and so must a single byte that differs.
TEST(SheetComparison, AMissingOrDifferentSheetFails) {
  ContestDir dir;
  copyFixture("small_run");
  std::filesystem::create_directory("FDCW26.80");
  writeFile("FDCW26.20", "a sheet that differs");
  expectSameFile("expected/FDCW26.15", "expected/FDCW26.15");
  EXPECT_NONFATAL_FAILURE(expectSameFile("FDCW26.15", "expected/FDCW26.15"),
                          "FDCW26.15 is not there");
  EXPECT_NONFATAL_FAILURE(expectSameFile("expected/FDCW26.15", "FDCW26.15"),
                          "FDCW26.15 is not there");
  EXPECT_NONFATAL_FAILURE(expectSameFile("FDCW26.80", "expected/FDCW26.80"),
                          "FDCW26.80 is no regular file");
  EXPECT_NONFATAL_FAILURE(expectSameFile("FDCW26.20", "expected/FDCW26.20"),
                          "they differ from byte 0 (line 1)");
  EXPECT_NONFATAL_FAILURE(expectFileHolds("FDCW26.15", ""),
                          "FDCW26.15 is not there");
  EXPECT_NONFATAL_FAILURE(expectFileHolds("FDCW26.20", "a sheet that differs!"),
                          "they differ from byte 20 (line 1)");
}

TEST_F(WholeRun, WritesEverySheetAndShowsTheScore) {
  EXPECT_EQ(runTavo(run, forms), 0);
  for (const char* sheet : kSheets) {
    expectSameFile(sheet, std::string("expected/") + sheet);
  }
  EXPECT_FALSE(fileExists("FDCW26.RES"));
  EXPECT_FALSE(fileExists("FDCW26.res"));

  // The converter was started once, directly, with the base name.
  ASSERT_EQ(virt::programsRun().size(), 1u);
  EXPECT_EQ(virt::programsRun()[0],
            (std::vector<std::string>{"BZK.EXE", "FDCW26"}));

  // One key at the end, with the closing line and the band lines shown.
  ASSERT_EQ(virt::keyWaits().size(), 1u);
  std::vector<std::string> page = virt::pageText(virt::keyWaits()[0].page);
  EXPECT_EQ(page[11],
            innerRow(10, "Callsign: DL0ABC" + std::string(8, ' ') +
                             "    Mode: CW  " + "      Datum: 07.06.26"));
  EXPECT_EQ(page[13],
            innerRow(10, "10 Meter:   2 gültige QSOs,    5 Punkte,  2 Länder"));
  EXPECT_EQ(page[15],
            innerRow(10, "20 Meter:   2 gültige QSOs,    8 Punkte,  2 Länder"));
  EXPECT_EQ(page[16],
            innerRow(10, "40 Meter:   1 gültige QSOs,    3 Punkte,  1 Länder"));
  EXPECT_EQ(page[18],
            innerRow(9, "160 Meter:   0 gültige QSOs,    0 Punkte,  0 Länder"));
  EXPECT_EQ(page[20],
            innerRow(9, "Gesamt: 5 QSOs, 16 Punkte x 5 Länder ==>  80 Punkte"));
  // The summary sheet's pause came before the closing line.
  EXPECT_EQ(virt::pauses(), std::vector<int>{2000});
}

TEST_F(WholeRun, ListingMarkedNotEuropeStopsBeforeAnySheet) {
  std::string listing = readFile("FDCW26.ALL");
  listing +=
      " 0300 ZZ9ZZ      599    7   599 018   NOT EUROPE                        "
      "  40 \r\n";
  listing +=
      " 0301 ZZ8ZZ      599    8   599 019   NOT EUROPE                        "
      "  40 \r\n";
  writeFile("FDCW26.ALL", listing);
  EXPECT_EQ(runTavo(run, forms), 13);
  EXPECT_TRUE(run.listingFaulty);
  EXPECT_EQ(run.faultyQsoNumber, "   7");  // the first marked line's
  for (const char* sheet : kSheets) EXPECT_FALSE(fileExists(sheet)) << sheet;
  EXPECT_FALSE(fileExists("FDCW26.RES"));

  ASSERT_EQ(virt::keyWaits().size(), 1u);
  const virt::KeyWait& wait = virt::keyWaits()[0];
  std::vector<std::string> page = virt::pageText(wait.page);
  EXPECT_EQ(page[13],
            innerRow(20, "│             FDCW26.ALL                      │"));
  EXPECT_EQ(page[15],
            innerRow(20, "│ den Hinweis \"NOT EUROPE\" bei QSO-Nr. 7    . │"));
  // Every attribute: the title, the status screen's inner area, the framed
  // box and its shadow.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      auto in = [&](int r0, int r1, int c0, int c1) {
        return row >= r0 && row <= r1 && column >= c0 && column <= c1;
      };
      int expected = 113;
      if (in(12, 20, 20, 66)) {
        bool frame = row == 12 || row == 20 || column == 20 || column == 66;
        expected = frame ? 19 : 113;
      } else if (in(13, 20, 67, 68) || in(21, 21, 22, 68)) {
        expected = 8;
      } else if (in(11, 22, 7, 74)) {
        expected = 113;
      } else if (row == 1) {
        expected = column >= 5 && column <= 22 ? 31 : 27;
      } else if (row == 25 || column == 1 || column == 80) {
        expected = 27;
      } else if (in(3, 6, 18, 61)) {
        expected = 31;
      } else if (in(4, 6, 62, 63) || in(7, 7, 20, 63)) {
        expected = 8;
      } else if (in(10, 10, 6, 75) || in(23, 23, 6, 75) || in(11, 22, 6, 6) ||
                 in(11, 22, 75, 75)) {
        expected = 19;
      }
      ASSERT_EQ(wait.page[2 * ((row - 1) * 80 + column - 1) + 1], expected)
          << "column " << column << ", row " << row;
    }
  }
  EXPECT_EQ(wait.column, 78);
  EXPECT_EQ(wait.row, 24);
}

TEST_F(WholeRun, AConverterThatLeavesNoOutputStopsWithError2) {
  writeFile("BZK.EXE", "not a program");
  writeFile("FDCW26.RES", "a stale output of an earlier run\r\n");
  EXPECT_EXIT(runTavo(run, forms), testing::ExitedWithCode(2),
              "TAVO: run-time error 2 \\(file not found\\) on FDCW26.RES");
}

// The seven sheets take their names only at the end: a sheet name that is a
// link is replaced, not written through; temporary sheet files that a killed
// run left (of any contest part) go, other files stay.
TEST_F(WholeRun, SheetsReplaceLinksAndStrayTemporaryFilesGo) {
  writeFile("outside", "not a sheet");
  std::filesystem::create_symlink("outside", "FDCW26.20");
  std::filesystem::create_symlink("/dev/full", "FDCW26.SUM");
  const char* const strays[] = {".FDCW26.10.tavo-new", ".FDPH25.SUM.tavo-new",
                                ".FDCW26.160.tavo-new"};
  const char* const kept[] = {".FDCW26.11.tavo-new", "FDCW26.10.tavo-new",
                              ".FDCW26.10.tavo-new.old", ".FDXX26.10.tavo-new"};
  for (const char* name : strays) writeFile(name, "cut short");
  for (const char* name : kept) writeFile(name, "someone else's");

  EXPECT_EQ(runTavo(run, forms), 0);
  for (const char* sheet : kSheets) {
    EXPECT_FALSE(std::filesystem::is_symlink(sheet)) << sheet;
    expectSameFile(sheet, std::string("expected/") + sheet);
  }
  expectFileHolds("outside", "not a sheet");
  for (const char* name : strays) EXPECT_FALSE(fileExists(name)) << name;
  for (const char* name : kept) {
    expectFileHolds(name, "someone else's");
  }
}

// While another process holds the directory's lock, a run refuses at once
// with its own exit status and touches nothing: not even a stray temporary
// file goes. The lock is the directory's own; no file is made for it.
TEST_F(WholeRun, ASecondRunInTheDirectoryRefuses) {
  writeFile(".FDCW26.10.tavo-new", "cut short");
  std::vector<std::string> before;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    before.push_back(e.path().filename().string());
  }
  std::sort(before.begin(), before.end());
  int held = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  EXPECT_EXIT(runTavo(run, forms), testing::ExitedWithCode(20),
              "^TAVO: Ein anderer TAVO-Lauf arbeitet schon in diesem "
              "Verzeichnis\n$");
  std::vector<std::string> after;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    after.push_back(e.path().filename().string());
  }
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
  expectFileHolds(".FDCW26.10.tavo-new", "cut short");
  close(held);

  // Once the lock is free the run goes ahead.
  EXPECT_EQ(runTavo(run, forms), 0);
  EXPECT_FALSE(fileExists(".FDCW26.10.tavo-new"));
  for (const char* sheet : kSheets) {
    expectSameFile(sheet, std::string("expected/") + sheet);
  }
}

TEST(WholeRunPhone, PhoneRunSendsFiftyNine) {
  if (!std::filesystem::exists(builtProgram("BZK.EXE"))) {
    GTEST_SKIP() << "the converter is not built";
  }
  ContestDir dir;
  virt::reset();
  virt::setDate({10, 9, 2026});
  copyFixture("small_run_ph");
  copyConverter();
  RunContext run;
  FormRuntime forms;
  EXPECT_EQ(runTavo(run, forms), 0);
  EXPECT_EQ(run.contest.mode.view(), "PH");
  for (const char* band : {"10", "15", "20", "40", "80", "160", "SUM"}) {
    std::string sheet = std::string("FDPH26.") + band;
    expectSameFile(sheet, "expected/" + sheet);
  }
  EXPECT_FALSE(fileExists("FDPH26.RES"));
}

TEST(WholeRunSamples, TheSampleLogsScoreAsTheirReadmeStates) {
  if (!std::filesystem::exists(builtProgram("BZK.EXE"))) {
    GTEST_SKIP() << "the converter is not built";
  }
  // The table of expected results in samples/README.md.
  struct Case {
    const char* mode;
    platform::SystemDate date;
    int32_t qsos, points, mult;
    int64_t score;
  };
  const Case cases[] = {
      {"CW", {10, 6, 2026}, 347, 1035, 125, 129375},
      {"PH", {10, 9, 2026}, 343, 1025, 117, 119925},
  };
  const std::filesystem::path samples =
      std::filesystem::path(TAVO_SOURCE_DIR) / "samples";
  for (const Case& c : cases) {
    ContestDir dir;
    virt::reset();
    virt::setDate(c.date);
    std::string base = std::string("FD") + c.mode + "26";
    std::filesystem::copy_file(
        samples / (std::string("listing-") + c.mode + ".ALL"), base + ".ALL");
    std::filesystem::copy_file(
        samples / (std::string("binlog-") + c.mode + ".BIN"), base + ".BIN");
    std::filesystem::copy_file(samples / "FD.CTY", "FD.CTY");
    copyConverter();
    RunContext run;
    FormRuntime forms;
    EXPECT_EQ(runTavo(run, forms), 0) << c.mode;
    EXPECT_EQ(run.total.qsos, c.qsos) << c.mode;
    EXPECT_EQ(run.total.points, c.points) << c.mode;
    EXPECT_EQ(run.total.mult, c.mult) << c.mode;
    EXPECT_EQ(run.total.score, c.score) << c.mode;
  }
}
