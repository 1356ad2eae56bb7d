/*
 * Checks how a run takes its contest from the clock and from the head of a listing. The steps
 * build on one run context: the date gives mode and year, the contest days follow from those, and
 * the listing's header is then read and its mode compared with the run's. The clock is virtual, so
 * each test sets a date before the first step.
 */
#include "run/contest_setup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/virtual_control.h"
#include "run/driver.h"
#include "screen/screens/screens.h"
#include "tests/support/support.h"

namespace {

namespace virt = platform::virt;

class ContestSetup : public testing::Test {
 protected:
  void SetUp() override {
    virt::reset();
    initForms(forms);
  }
  RunContext run;
  FormRuntime forms;
};

// A listing whose third line is the header line given.
void writeListing(const std::string& name, const std::string& header) {
  // Seven lines in all, as many as readListingHeader consumes, with the header in third place.
  writeFile(name, dosLines({"", "", header, "", "", "", ""}));
}

}  // namespace

// August to October give PH, the other months tried give CW; 7/8 and 10/11 pin both edges.
TEST_F(ContestSetup, ModeAndYearFromTheDate) {
  struct Case {
    int month;
    const char* mode;
  } cases[] = {{1, "CW"}, {5, "CW"},  {6, "CW"},  {7, "CW"}, {8, "PH"},
               {9, "PH"}, {10, "PH"}, {11, "CW"}, {12, "CW"}};
  for (const Case& c : cases) {
    virt::setDate({15, c.month, 2026});
    setUpContestDate(run, forms);
    EXPECT_EQ(run.contest.mode.view(), c.mode) << c.month;
    EXPECT_EQ(run.contest.year.view(), "26");
    EXPECT_FALSE(run.dateMissing);
  }
}

// The first day is the first Saturday of June for CW and of September for PH. The year 2100 is no
// leap year and prints as 00.
TEST_F(ContestSetup, ContestDaysForEveryYear) {
  struct Case {
    int year;
    const char* cw;
    const char* ph;
  } cases[] = {
      {1990, "02.06.90", "01.09.90"}, {1991, "01.06.91", "07.09.91"},
      {1992, "06.06.92", "05.09.92"}, {1993, "05.06.93", "04.09.93"},
      {1994, "04.06.94", "03.09.94"}, {1995, "03.06.95", "02.09.95"},
      {1996, "01.06.96", "07.09.96"}, {1997, "07.06.97", "06.09.97"},
      {1998, "06.06.98", "05.09.98"}, {1999, "05.06.99", "04.09.99"},
      {2000, "03.06.00", "02.09.00"}, {2026, "06.06.26", "05.09.26"},
      {2027, "05.06.27", "04.09.27"}, {2100, "05.06.00", "04.09.00"},
  };
  for (const Case& c : cases) {
    for (bool phone : {false, true}) {
      virt::setDate({15, phone ? 9 : 6, c.year});
      setUpContestDate(run, forms);
      setContestDays(run);
      std::string first = phone ? c.ph : c.cw;
      EXPECT_EQ(run.contest.firstDay.view(), first) << c.year << phone;
      // A first Saturday falls on day 1 to 7, so the next day stays a single digit: "06.06.26"
      // gives 6 + 1, hence "07" + ".06.26".
      std::string second =
          "0" + std::to_string(first[1] - '0' + 1) + first.substr(2);
      EXPECT_EQ(run.contest.secondDay.view(), second) << c.year << phone;
    }
  }
}

// The mode is the four characters behind "MODE:", trimmed, so "MODE: RTTY" yields "RTT"; SSB turns
// into PH. A keyword is found after 44 blanks but not after 45.
TEST_F(ContestSetup, HeaderAndModeCheck) {
  ContestDir dir;
  struct Case {
    std::string header;
    const char* callsign;
    const char* listingMode;
    bool mismatch;
  } cases[] = {
      {"CALLSIGN: DL0ABC        MODE: CW  ", " DL0ABC       ", "CW", false},
      {"MODE: SSB", "", "PH", true},
      {"MODE:  CW ", "", "CW", false},
      {"MODE:RTTY", "", "RTTY", true},
      {"MODE: RTTY", "", "RTT", true},
      // The mode box hands the text back trimmed.
      {"MODE:  PH ", "", "PH", true},
      {"MODE:", "", "", true},
      {std::string(44, ' ') + "CALLSIGN:DK1XY MODE:CW", "DK1XY MODE:CW", "",
       true},
      {std::string(45, ' ') + "CALLSIGN:DK1XY MODE:CW", "", "", true},
      {std::string(44, ' ') + "MODE:CW", "", "CW", false},
      {std::string(45, ' ') + "MODE:CW", "", "", true},
  };
  for (const Case& c : cases) {
    virt::setDate({6, 6, 2026});
    // A fresh context keeps the callsign and mismatch of one case out of the next.
    run = RunContext{};
    forms = FormRuntime{};
    initForms(forms);
    setUpContestDate(run, forms);
    run.listingFileName = "FDCW26.ALL";
    writeListing("FDCW26.ALL", c.header);
    readListingHeader(run);
    checkListingMode(run, forms);
    closeInput(run.listingFile);
    EXPECT_EQ(run.contest.callsign.view(), c.callsign) << c.header;
    EXPECT_EQ(run.contest.listingMode.view(), c.listingMode) << c.header;
    EXPECT_EQ(run.modeMismatch, c.mismatch) << c.header;
  }
}

// A listing that ends before its third line yields no mode, and that counts as a mismatch.
TEST_F(ContestSetup, ShortListingGivesAModeMismatch) {
  ContestDir dir;
  virt::setDate({6, 6, 2026});
  setUpContestDate(run, forms);
  run.listingFileName = "FDCW26.ALL";
  writeFile("FDCW26.ALL", "only one line\r\n");
  readListingHeader(run);
  checkListingMode(run, forms);
  EXPECT_TRUE(run.modeMismatch);
  EXPECT_EQ(run.contest.callsign.view(), "");
}

TEST_F(ContestSetup, ListingStaysOpenBehindTheHeader) {
  ContestDir dir;
  virt::setDate({6, 6, 2026});
  setUpContestDate(run, forms);
  run.listingFileName = "FDCW26.ALL";
  writeFile("FDCW26.ALL",
            dosLines({"1", "2", "MODE: CW", "4", "5", "6", "7", "eight"}));
  readListingHeader(run);
  // The header took seven lines, so the next read must give the eighth.
  EXPECT_EQ(readLine(run.listingFile).str(), "eight");
  closeInput(run.listingFile);
}
