// The grand total, the summary sheet and the closing line. Expected sheets
// are composed from the sheet layout: band rows from 160 m to 10 m, each a
// 23-character label, the QSO text, 7 blanks, the points text, 11 blanks and
// the multiplier text; line 23 with the totals and the form feed.
#include "reports/summary_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"
#include "context/run_context.h"
#include "platform/virtual_control.h"
#include "run/sheet_steps.h"
#include "screen/runtime/forms.h"
#include "tests/support/support.h"
#include "tests/support/test_run.h"

namespace {

/// One band's summary as the band pass leaves it.
struct BandFigures {
  const char* validText;
  int32_t pointSum;
  const char* pointsText;
  const char* multText;
};

/// The six bands in the run's order 10, 15, 20, 40, 80, 160.
using Bands = std::vector<BandFigures>;

const Bands kEmptyBands(6, BandFigures{"   0", 0, "   0", "  0"});

std::string bandLine(const char* label, const BandFigures& b) {
  return std::string(label) + b.validText + "       " + b.pointsText +
         "           " + b.multText;
}

std::string expectedSheet(const Bands& b, const std::string& line23) {
  return dosLines({
      "",
      "",
      "",
      cp437("        Vorlage zum Ausfüllen des Original-Abrechnungsbogens"),
      "",
      "",
      "                        QSOs      Punkte    Multiplikator",
      "",
      bandLine("                 1.8   ", b[5]),
      "",
      bandLine("                 3.5   ", b[4]),
      "",
      bandLine("                 7     ", b[3]),
      "",
      bandLine("                 14    ", b[2]),
      "",
      bandLine("                 21    ", b[1]),
      "",
      bandLine("                 28    ", b[0]),
      "",
      "                                                          "
      "Gesamtpunktzahl",
      "",
      line23 + "\f",
  });
}

/// The status text field: row 21, from column 9, 64 cells.
std::string statusField() { return platform::virt::pageText()[20].substr(8); }

class SummarySheetTest : public ::testing::Test {
 protected:
  void SetUp() override { startTestRun(run, forms); }

  void setBands(const Bands& bands) {
    for (size_t i = 0; i < bands.size(); ++i) {
      run.summaries[i].validText = bands[i].validText;
      run.summaries[i].pointSum = bands[i].pointSum;
      run.summaries[i].pointsText = bands[i].pointsText;
      run.summaries[i].multText = bands[i].multText;
    }
  }

  ContestDir dir;
  RunContext run;
  FormRuntime forms;
};

TEST_F(SummarySheetTest, WholeRunEndWritesSheetAndClosingLine) {
  struct Case {
    const char* what;
    Bands bands;
    const char* line23;
    const char* closing;  // as the status screen holds it, UTF-8
  };
  const Case cases[] = {
      {"a usual entry: 523 QSOs in columns 25 to 27",
       {{" 123", 456, " 456", " 45"},
        {"  50", 100, " 100", " 10"},
        {" 200", 400, " 400", " 30"},
        {"  90", 270, " 270", " 20"},
        {"  40", 80, "  80", "  8"},
        {"  20", 60, "  60", "  5"}},
       "              Summe     523       1366     X      118    =    161188",
       "Gesamt: 523 QSOs, 1366 Punkte x 118 Länder ==>  161188 Punkte"},
      {"all bands empty: every total is the single digit 0", kEmptyBands,
       "              Summe     0       0     X      0    =    0",
       "Gesamt: 0 QSOs, 0 Punkte x 0 Länder ==>  0 Punkte"},
      {"full widths make the closing line exactly 64 characters",
       {{" 700", 4200, "4200", "350"},
        {" 650", 3900, "3900", "300"},
        {" 600", 1800, "1800", "350"},
        {"   0", 0, "   0", "  0"},
        {"   0", 0, "   0", "  0"},
        {"   0", 0, "   0", "  0"}},
       "              Summe     1950       9900     X      1000    =    "
       "9900000",
       "Gesamt: 1950 QSOs, 9900 Punkte x 1000 Länder ==>  9900000 Punkte"},
      {"points past 16 bits and 10000 keep all digits; the screen cuts at 64",
       {{"7000", 28000, "28000", "350"},
        {"2000", 8000, "8000", "150"},
        {"   0", 0, "   0", "  0"},
        {"   0", 0, "   0", "  0"},
        {"   0", 0, "   0", "  0"},
        {"   0", 0, "   0", "  0"}},
       "              Summe     9000       36000     X      500    =    "
       "18000000",
       "Gesamt: 9000 QSOs, 36000 Punkte x 500 Länder ==>  18000000 Punkt"},
  };
  for (const Case& c : cases) {
    platform::virt::reset();
    setBands(c.bands);
    finishRun(run, forms);
    commitSheets(run);

    SCOPED_TRACE(c.what);
    expectFileHolds("FDCW26.SUM", expectedSheet(c.bands, c.line23));
    EXPECT_EQ(run.statusText, cp437(c.closing)) << c.what;
    EXPECT_EQ(statusField(), c.closing) << c.what;
    EXPECT_EQ(platform::virt::pauses(), std::vector<int>{2000}) << c.what;
  }
}

TEST_F(SummarySheetTest, TotalsComeFromValidTextPointSumAndMultText) {
  // pointsText is only shown; the points total is the sum of pointSum.
  setBands({{"  12", 30, "9999", "  3"},
            {"   5", 10, "    ", "  1"},
            {"   0", 0, "   0", "  0"},
            {"   x", 0, "   0", " x "},
            {"   0", 0, "   0", "  0"},
            {"   1", -2, "  -2", "  1"}});
  computeGrandTotal(run);
  EXPECT_EQ(run.total.qsos, 18);
  EXPECT_EQ(run.total.points, 38);
  EXPECT_EQ(run.total.mult, 5);
  EXPECT_EQ(run.total.score, 190);
  EXPECT_EQ(run.total.qsosText, "18");
  EXPECT_EQ(run.total.pointsText, "38");
  EXPECT_EQ(run.total.multText, "5");
  EXPECT_EQ(run.total.scoreText, "190");
}

TEST_F(SummarySheetTest, PauseFollowsTheClosedSheetAndPrecedesTheClosingLine) {
  writeFile("FDCW26.SUM", "an older summary that is longer than the new one");
  setBands(kEmptyBands);
  computeGrandTotal(run);
  writeSummarySheet(run, forms);
  commitSheets(run);
  // The sheet is complete and the pause taken while the screen still says
  // what was being written.
  expectFileHolds(
      "FDCW26.SUM",
      expectedSheet(
          kEmptyBands,
          "              Summe     0       0     X      0    =    0"));
  EXPECT_EQ(platform::virt::pauses(), std::vector<int>{2000});
  EXPECT_EQ(statusField(), "Writing Summary sheet........");
}

}  // namespace
