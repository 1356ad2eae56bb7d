// Whole runs through the virtual platform: which screens the user sees, where
// the program waits for a key, and how it ends.
#include "run/driver.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/virtual_control.h"
#include "tests/support/support.h"

namespace {

namespace virt = platform::virt;

bool shows(const virt::KeyWait& wait, int row, const std::string& text) {
  return virt::pageText(wait.page)[row - 1].find(text) != std::string::npos;
}

void writeAllInputs() {
  writeFile("FDCW26.ALL",
            dosLines({"", "", "CALLSIGN: DL0ABC    MODE: CW", "", "", "", ""}));
  writeFile("FDCW26.BIN", std::string(398, '\0'));
  writeFile("BZK.EXE", "");
  writeFile("FD.CTY", "");
}

class Driver : public testing::Test {
 protected:
  void SetUp() override {
    virt::reset();
    virt::setDate({6, 6, 2026});
  }
  ContestDir dir;
  RunContext run;
  FormRuntime forms;
};

}  // namespace

TEST_F(Driver, MissingFilesEachWaitThemselvesAndNoFinalKey) {
  writeFile("FDCW26.BIN", "");
  writeFile("BZK.EXE", "");
  EXPECT_EQ(runTavo(run, forms), 11);
  EXPECT_EQ(run.missingFiles,
            (std::vector<std::string>{"FDCW26.ALL", "FD.CTY"}));
  const auto& waits = virt::keyWaits();
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_TRUE(shows(waits[0], 14, "FDCW26.ALL"));
  EXPECT_TRUE(shows(waits[0], 16, "WAE-Ergebnis-Datei"));
  // The second box lies over a fresh title, not over the first box.
  EXPECT_TRUE(shows(waits[1], 14, "FD.CTY"));
  EXPECT_FALSE(shows(waits[1], 13, "FDCW26.ALL"));
  EXPECT_TRUE(shows(waits[1], 5, "Fieldday"));
  for (const auto& w : waits) {
    EXPECT_EQ(w.column, 78);
    EXPECT_EQ(w.row, 24);
  }
  EXPECT_FALSE(run.filesPresent);
  // The end clears the screen white on black.
  EXPECT_EQ(virt::cellChar(1, 1), ' ');
  EXPECT_EQ(virt::cellAttr(40, 12), 15);
}

TEST_F(Driver, EveryFileMissingGivesFourBoxes) {
  EXPECT_EQ(runTavo(run, forms), 11);
  EXPECT_EQ(run.missingFiles,
            (std::vector<std::string>{"FDCW26.ALL", "FDCW26.BIN", "BZK.EXE",
                                      "FD.CTY"}));
  const auto& waits = virt::keyWaits();
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_TRUE(shows(waits[0], 17, "\"Contestname\".ALL um in   FDCW26.ALL"));
  EXPECT_TRUE(shows(waits[1], 17, "\"Contestname\".BIN um in   FDCW26.BIN"));
  EXPECT_TRUE(shows(waits[2], 14, "BZK.EXE"));
  EXPECT_TRUE(shows(waits[3], 14, "FD.CTY"));
}

TEST_F(Driver, DirectoryIsNoCountryFile) {
  writeAllInputs();
  std::filesystem::remove("FD.CTY");
  std::filesystem::create_directory("FD.CTY");
  EXPECT_EQ(runTavo(run, forms), 11);
  EXPECT_EQ(run.missingFiles, std::vector<std::string>{"FD.CTY"});
  ASSERT_EQ(virt::keyWaits().size(), 1u);
  EXPECT_TRUE(shows(virt::keyWaits()[0], 19, "FD.CTY ."));
}

TEST_F(Driver, DateMissingSkipsTheChecksAndWaitsOnce) {
  virt::setDate({0, 0, 0});
  EXPECT_EQ(runTavo(run, forms), 10);
  EXPECT_TRUE(run.missingFiles.empty());
  ASSERT_EQ(virt::keyWaits().size(), 1u);
  EXPECT_TRUE(
      shows(virt::keyWaits()[0], 14, "Das System-Datum ist nicht vorhanden."));
}

TEST_F(Driver, WrongModeShowsBothModesAndWaitsOnce) {
  writeAllInputs();
  writeFile("FDCW26.ALL", dosLines({"", "", "CALLSIGN: DL0ABC    MODE:RTTY", "",
                                    "", "", ""}));
  EXPECT_EQ(runTavo(run, forms), 12);
  ASSERT_EQ(virt::keyWaits().size(), 1u);
  EXPECT_TRUE(shows(virt::keyWaits()[0], 14, "wird das CW-Log"));
  EXPECT_TRUE(shows(virt::keyWaits()[0], 15, "ein RT-Log"));
}

TEST_F(Driver, CaseVariantsOfTheInputsArePresent) {
  writeAllInputs();
  std::filesystem::rename("FDCW26.ALL", "fdcw26.all");
  std::filesystem::rename("FD.CTY", "fd.cty");
  std::filesystem::rename("BZK.EXE", "bzk.exe");
  writeFile("fdcw26.all", dosLines({"", "", "MODE:PH", "", "", "", ""}));
  EXPECT_EQ(runTavo(run, forms), 12);
  EXPECT_TRUE(run.filesPresent);
  // It went on to the header of the lower-case listing and stopped there.
  ASSERT_EQ(virt::keyWaits().size(), 1u);
  EXPECT_TRUE(shows(virt::keyWaits()[0], 15, "ein PH-Log"));
}

// Two case variants of one input name: TAVO and the converter could take
// different files, so the run ends at that check, naming both (in byte
// order), with an exit status of its own and before anything is written.
TEST_F(Driver, TwoCaseVariantsOfAnInputEndTheRun) {
  const struct {
    const char* what;
    const char* second;   ///< the variant made beside the inputs
    const char* message;  ///< standard error, as a pattern
  } cases[] = {
      {"listing", "fdcw26.all",
       "^TAVO: FDCW26.ALL und fdcw26.all gibt es beide; bitte nur eine "
       "behalten\n$"},
      {"binary log", "FDCW26.bin",
       "^TAVO: FDCW26.BIN und FDCW26.bin gibt es beide; bitte nur eine "
       "behalten\n$"},
      {"converter", "bzk.exe",
       "^TAVO: BZK.EXE und bzk.exe gibt es beide; bitte nur eine behalten\n$"},
      {"country file, the second one a directory", "Fd.Cty/",
       "^TAVO: FD.CTY und Fd.Cty gibt es beide; bitte nur eine behalten\n$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ContestDir here;
    virt::reset();
    virt::setDate({6, 6, 2026});
    writeAllInputs();
    std::string second = c.second;
    if (second.back() == '/') {
      second.pop_back();
      std::filesystem::create_directory(second);
    } else {
      writeFile(second, "");
    }
    EXPECT_EXIT(runTavo(run, forms), testing::ExitedWithCode(21), c.message);
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
      (void)e;
      ++entries;
    }
    EXPECT_EQ(entries, 5);
  }
  // Three variants are all named.
  ContestDir here;
  virt::reset();
  virt::setDate({6, 6, 2026});
  writeAllInputs();
  writeFile("FDCW26.Bin", "");
  writeFile("fdcw26.bin", "");
  EXPECT_EXIT(runTavo(run, forms), testing::ExitedWithCode(21),
              "^TAVO: FDCW26.BIN, FDCW26.Bin und fdcw26.bin gibt es alle; "
              "bitte nur eine behalten\n$");
}
