// The seven sheets of a contest composed without a run, and written into a
// directory of the caller's choice with failures given back as text, under
// the directory's lock, sweeping what a killed run left.
#include "reports/sheet_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "common/cp437.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;

namespace {

/// The names in a directory.
std::set<std::string> namesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

/// Takes the lock of dir as another run would (an open of its own); -1 when
/// another holds it.
int lockAsAnotherRun(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    fd = -1;
  }
  return fd;
}

ContestData phoneContest() {
  ContestData contest;
  contest.callsign = "DK1ABC/P";
  contest.mode = "PH";
  contest.year = "26";
  contest.firstDay = "05.09.26";
  contest.secondDay = "06.09.26";
  return contest;
}

TEST(ContestSheets, SevenSheetsInRunOrderFromTablesAndSummaries) {
  std::array<BandTable, kBands> tables;
  QsoRow row;
  row.time = "1310";
  row.call = "K3ABC        ";
  row.sentNumber = "   1";
  row.received = "59001   ";
  row.multiplier = "K    ";
  row.points = "3";
  row.date = "05.09.26";
  tables[2].rows = {row};  // 20 m
  std::array<BandSummary, kBands> summaries;
  for (BandSummary& s : summaries) {
    s.validText = "   0";
    s.pointsText = "   0";
    s.multText = "  0";
  }
  summaries[2] = {"   1", 3, "   3", "  1", ""};

  std::vector<SheetFile> files =
      contestSheets(phoneContest(), tables, summaries);

  std::vector<std::string> names;
  for (const SheetFile& f : files) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "FDPH26.10", "FDPH26.15", "FDPH26.20", "FDPH26.40",
                       "FDPH26.80", "FDPH26.160", "FDPH26.SUM"}));
  ASSERT_EQ(files.size(), 7u);
  for (size_t i : {0u, 1u, 3u, 4u, 5u})
    EXPECT_EQ(files[i].text, "") << files[i].name;
  EXPECT_NE(files[2].text.find("\r\n     05.09.26  1310  K3ABC          59    "
                               "1    59001        K     3\r\n"),
            std::string::npos)
      << files[2].text;
  EXPECT_NE(files[2].text.find("Band: 20 Meter\r\n"), std::string::npos);
  EXPECT_EQ(files[6].text,
            dosLines({"",
                      "",
                      "",
                      cp437("        Vorlage zum Ausfüllen des "
                            "Original-Abrechnungsbogens"),
                      "",
                      "",
                      "                        QSOs      Punkte    "
                      "Multiplikator",
                      "",
                      "                 1.8      0          0             0",
                      "",
                      "                 3.5      0          0             0",
                      "",
                      "                 7        0          0             0",
                      "",
                      "                 14       1          3             1",
                      "",
                      "                 21       0          0             0",
                      "",
                      "                 28       0          0             0",
                      "",
                      std::string(58, ' ') + "Gesamtpunktzahl",
                      "",
                      "              Summe     1       3     X      1    =    "
                      "3\f"}));
}

class SaveSheets : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::virt::reset();
    out = dir.path + "/sheets";
    fs::create_directory(out);
  }
  void TearDown() override { platform::virt::reset(); }
  ContestDir dir;
  std::string out;
  const std::vector<SheetFile> files = {{"FDCW26.10", "ten\r\n\f\r\n"},
                                        {"FDCW26.SUM", std::string(4000, 'x')}};
};

TEST_F(SaveSheets, WritesIntoTheGivenDirectoryReplacingOlderFiles) {
  writeFile(out + "/FDCW26.10", "an older and longer sheet of the ten metres");
  EXPECT_EQ(saveSheets(out, files), "");
  expectFileHolds(out + "/FDCW26.10", files[0].text);
  expectFileHolds(out + "/FDCW26.SUM", files[1].text);
  EXPECT_EQ(namesIn(out), (std::set<std::string>{"FDCW26.10", "FDCW26.SUM"}));
  EXPECT_EQ(namesIn(dir.path), std::set<std::string>{"sheets"});
  // A trailing slash names the same directory.
  EXPECT_EQ(saveSheets(out + "/", files), "");
  EXPECT_EQ(namesIn(out), (std::set<std::string>{"FDCW26.10", "FDCW26.SUM"}));
}

TEST_F(SaveSheets, AFailureNamesTheFileAndLeavesNoFileOfTheSet) {
  writeFile(out + "/FDCW26.10", "older");
  struct Case {
    const char* what;
    std::string dir;
    std::string expected;
  };
  const Case cases[] = {
      {"missing directory", dir.path + "/none",
       "cannot write " + dir.path +
           "/none/FDCW26.10: No such file or directory"},
      {"a directory in place of the summary", out,
       "cannot write " + out + "/FDCW26.SUM: Is a directory"},
  };
  fs::create_directory(out + "/FDCW26.SUM");
  for (const Case& c : cases) {
    std::string result = saveSheets(c.dir, files);
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_FALSE(fs::exists(dir.path + "/none")) << c.what;
  }
  // The band sheet would have taken its name before the summary failed: it
  // keeps its earlier file, and no temporary file is left behind.
  EXPECT_EQ(namesIn(out), (std::set<std::string>{"FDCW26.10", "FDCW26.SUM"}));
  expectFileHolds(out + "/FDCW26.10", "older");
}

TEST_F(SaveSheets, AFailedWriteRemovesEveryTemporaryFile) {
  // A file size limit makes the second file's write fail as a full disk
  // would; the older sheet stays as it was.
  writeFile(out + "/FDCW26.10", "older");
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 1000;
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string result = saveSheets(out, files);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(result, "cannot write " + out + "/FDCW26.SUM: File too large");
  EXPECT_EQ(namesIn(out), std::set<std::string>{"FDCW26.10"});
  expectFileHolds(out + "/FDCW26.10", "older");
}

// A signal that ends the process while the set is written, here the file
// size limit's own, removes the temporary files through the end-of-run
// hooks; the older sheet stays.
TEST_F(SaveSheets, ASignalMeanwhileRemovesEveryTemporaryFile) {
  writeFile(out + "/FDCW26.10", "older");
  auto saveWithinLimit = [this] {
    platform::internal::catchEndingSignals();
    struct rlimit small = {1000, 1000};
    setrlimit(RLIMIT_FSIZE, &small);
    saveSheets(out, files);
    std::fputs("saved", stderr);
    std::_Exit(0);
  };
  EXPECT_EXIT(saveWithinLimit(), testing::KilledBySignal(SIGXFSZ), "^$");
  EXPECT_EQ(namesIn(out), std::set<std::string>{"FDCW26.10"});
  expectFileHolds(out + "/FDCW26.10", "older");
}

// What a killed run of TAVO or fdcheck left, a temporary sheet of any part
// and year, goes before the set is written; other names stay, and so does a
// directory of such a name.
TEST_F(SaveSheets, SweepsTheTemporarySheetsOfAKilledRun) {
  const std::set<std::string> leftovers = {
      ".FDCW26.10.tavo-new", ".FDPH25.SUM.tavo-new", ".FDCW99.160.tavo-new"};
  const std::set<std::string> others = {
      ".FDCW26.10.4711",     "FDCW26.10.tavo-new",  ".FDCW26.12.tavo-new",
      ".FDXX26.10.tavo-new", ".fdcw26.10.tavo-new", "notes.txt"};
  for (const std::string& name : leftovers) writeFile(out + "/" + name, "x");
  for (const std::string& name : others) writeFile(out + "/" + name, "x");
  fs::create_directory(out + "/.FDCW26.15.tavo-new");

  EXPECT_EQ(saveSheets(out, files), "");

  std::set<std::string> expected = others;
  expected.insert({".FDCW26.15.tavo-new", "FDCW26.10", "FDCW26.SUM"});
  EXPECT_EQ(namesIn(out), expected);
}

// While another run holds the directory's lock nothing is swept or written:
// the temporary file may be a running TAVO's. Once the lock is free, the
// save goes ahead.
TEST_F(SaveSheets, RefusesWhileAnotherRunHoldsTheDirectory) {
  writeFile(out + "/FDCW26.10", "older");
  writeFile(out + "/.FDCW26.10.tavo-new", "a running TAVO's sheet");
  int held = lockAsAnotherRun(out);
  ASSERT_GE(held, 0);

  std::string refused = saveSheets(out, files);
  std::set<std::string> namesWhileHeld = namesIn(out);
  close(held);

  EXPECT_EQ(refused, out + ": another run is working in this directory");
  EXPECT_EQ(namesWhileHeld,
            (std::set<std::string>{"FDCW26.10", ".FDCW26.10.tavo-new"}));
  EXPECT_EQ(readFile(out + "/FDCW26.10"), "older");
  EXPECT_EQ(saveSheets(out, files), "");
  EXPECT_EQ(namesIn(out), (std::set<std::string>{"FDCW26.10", "FDCW26.SUM"}));
}

// Each save is a set of its own: after it, failed or not, the lock is free
// and no end-of-run hook of it is left, so a later save in the same process
// starts afresh and the end of the process removes nothing that a save
// left behind.
TEST_F(SaveSheets, ASecondSaveInOneProcessFindsNothingOfTheFirst) {
  const std::string other = dir.path + "/other";
  fs::create_directory(other);
  fs::create_directory(out + "/FDCW26.SUM");
  struct Case {
    const char* what;
    std::string dir;
    std::string expected;
  };
  const Case cases[] = {
      {"failed save", out,
       "cannot write " + out + "/FDCW26.SUM: Is a directory"},
      {"save after it", other, ""},
      {"the same save again", other, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saveSheets(c.dir, files), c.expected) << c.what;
    EXPECT_EQ(platform::virt::exitHooks(), 0) << c.what;
    int lock = lockAsAnotherRun(c.dir);
    EXPECT_GE(lock, 0) << c.what << ": the lock is still held";
    if (lock >= 0) close(lock);
  }
  EXPECT_EQ(namesIn(out), std::set<std::string>{"FDCW26.SUM"});
  EXPECT_EQ(namesIn(other), (std::set<std::string>{"FDCW26.10", "FDCW26.SUM"}));

  // Files at the temporary names, as a run started later would write them.
  writeFile(out + "/.FDCW26.10.tavo-new", "later");
  writeFile(other + "/.FDCW26.SUM.tavo-new", "later");
  platform::runExitHooks();
  EXPECT_TRUE(fileExists(out + "/.FDCW26.10.tavo-new"));
  EXPECT_TRUE(fileExists(other + "/.FDCW26.SUM.tavo-new"));
}

}  // namespace
