// Band log sheets, compared byte for byte with pages composed from the sheet
// layout: header lines 1 to 6, QSO rows with their fields in the columns of
// the layout (date 6, time 16, call 22, report 36, sent number 40, received
// 48, multiplier 61, points 67; "doppelt" in 58 to 64), band-change lines,
// then the page sums and the running totals with the form feed.
#include "reports/band_sheet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "context/run_context.h"
#include "platform/virtual_control.h"
#include "run/sheet_steps.h"
#include "screen/runtime/forms.h"
#include "tests/support/support.h"
#include "tests/support/test_run.h"

namespace {

// The Saturday and the Sunday of the contest. Where a row has no date of its own, hours 15 to 23
// give the first and hours 0 to 14 the second.
constexpr const char* kFirstDay = "06.06.26";
constexpr const char* kSecondDay = "07.06.26";

// The texts come padded to the full width of their fields, such as 13 characters for the call and
// 5 for the multiplier, because the sheet is compared blank for blank. An empty bandChangeTo means
// that no change line follows the row.
QsoRow makeRow(const char* time, const char* call, const char* sent,
               const char* received, const char* multiplier, const char* points,
               const char* bandChangeTo = "") {
  QsoRow row;
  row.time = time;
  row.call = call;
  row.sentNumber = sent;
  row.received = received;
  row.multiplier = multiplier;
  row.points = points;
  // Compared as a string, since == on two char pointers would compare addresses. "0" points marks
  // the row a duplicate; a test that wants a 0-point row that is none has to clear the flag
  // afterwards.
  row.duplicate = std::string(points) == "0";
  row.bandChangeTo = bandChangeTo;
  return row;
}

/// A QSO row as the layout places it. A date shorter than 8 characters
/// moves every later column left by as much.
std::string rowLine(const std::string& date, const QsoRow& row,
                    const std::string& report = "599") {
  // A full date such as "06.06.26" gives 0. An empty one gives 8, which would put the time in
  // column 8 instead of 16.
  int shift = 8 - static_cast<int>(date.size());
  std::string line;
  putAt(line, 6, date);
  putAt(line, 16 - shift, row.time.str());
  putAt(line, 22 - shift, row.call.str());
  putAt(line, 36 - shift, report);
  putAt(line, 40 - shift, row.sentNumber.str());
  putAt(line, 48 - shift, row.received.str());
  // Goes by the points and not by the duplicate flag, so it fits only rows where the two agree, as
  // makeRow leaves them. "doppelt" takes the place of the multiplier, which is then not printed
  // even if the row has one; the two blanks fill columns 65 and 66 up to the points.
  if (row.points == "0") {
    putAt(line, 58 - shift, "doppelt");
    putAt(line, 67 - shift - 2, "  ");
  } else {
    putAt(line, 61 - shift, row.multiplier.str());
  }
  putAt(line, 67 - shift, row.points.str());
  return line;
}

// The band comes as its field of three characters, so "10 " leaves two blanks before "Meter",
// while the band in the page header is passed without padding.
std::string changeLine(const std::string& band) {
  return "                       Bandwechsel nach " + band + " Meter";
}

std::vector<std::string> header(int page, const std::string& band,
                                const std::string& mode = "CW") {
  return {
      "                 IARU-Region 1 Fieldday                      Seite " +
          std::to_string(page),
      "",
      "      Rufzeichen: DL0XYZ          Mode: " + mode +
          "          Band: " + band + " Meter",
      "",
      "       Tag     Zeit   Call           Sent        Rcvd      Multi Pkte",
      ""};
}

/// Header, body and the two sum lines of one page.
std::vector<std::string> page(int number, const std::string& band,
                              const std::vector<std::string>& body,
                              long pageMult, long pagePoints, long runMult,
                              long runPoints, const std::string& mode = "CW") {
  std::vector<std::string> lines = header(number, band, mode);
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("");
  // The sums are not padded to a width: longer numbers just push the rest of the line to the
  // right.
  lines.push_back(
      "                                  Summen dieser Seite:       " +
      std::to_string(pageMult) + "   " + std::to_string(pagePoints));
  lines.push_back("");
  // The form feed belongs to the last line itself, so dosLines puts the line end behind it and
  // each page closes with "\f\r\n".
  lines.push_back(
      "                             Gesamtsummen bis hierher:       " +
      std::to_string(runMult) + "   " + std::to_string(runPoints) + "\f");
  return lines;
}

// Nothing goes between the pages, as each one already ends with its form feed.
std::string joined(const std::vector<std::vector<std::string>>& pages) {
  std::string out;
  for (const auto& p : pages) out += dosLines(p);
  return out;
}

class BandSheetTest : public ::testing::Test {
 protected:
  void SetUp() override { startTestRun(run, forms); }

  // Replaces the whole table, so a second sheet in the same test holds only its own rows.
  void setRows(const std::vector<QsoRow>& rows) { run.bandTable.rows = rows; }

  ContestDir dir;
  RunContext run;
  FormRuntime forms;
};

TEST_F(BandSheetTest, OnePageWithDatesDuplicatesAndBandChanges) {
  // The times sit on the edges of the date rule: 1500 and 2359 are Saturday, 0000 and 1459 Sunday,
  // and an hour of 24 or more changes nothing. The multipliers are DL, UA9, DL again and SM, which
  // makes 4; the points are 2+3+4+0+0+6+4 = 19.
  std::vector<QsoRow> rows = {
      makeRow("1500", "DL1ABC       ", "   1", "599001  ", "DL   ", "2"),
      makeRow("2359", "UA9XYZ       ", "   2", "599012  ", "UA9  ", "3"),
      makeRow("2400", "OK1KZ/P      ", "   3", "599103  ", "     ", "4", "20 "),
      makeRow("0000", "DL1ABC       ", "   4", "599001  ", "DL   ", "0"),
      makeRow("1459", "G4ABC        ", "   5", "5990034 ", "     ", "0"),
      makeRow("9912", "W1AW/MM      ", "   6", "599007  ", "     ", "6", "160"),
      makeRow("1400", "SM5ABCDEFGH/P", "   7", "5991234 ", "SM   ", "4"),
  };
  setRows(rows);
  // A date that must not reach the sheet: the first row's hour 15 replaces it before anything is
  // printed.
  run.rowDate = "01.01.26";

  writeBandSheet(run, forms, "10");

  // The file is read only after this call, here and in the other cases of the fixture.
  commitSheets(run);

  // 2400 and 9912 keep the date of the row before; the duplicate with a
  // mark counts as a multiplier, the one without does not.
  std::string expected =
      joined({page(1, "10",
                   {rowLine(kFirstDay, rows[0]), rowLine(kFirstDay, rows[1]),
                    rowLine(kFirstDay, rows[2]), changeLine("20 "),
                    rowLine(kSecondDay, rows[3]), rowLine(kSecondDay, rows[4]),
                    rowLine(kSecondDay, rows[5]), changeLine("160"),
                    rowLine(kSecondDay, rows[6])},
                   4, 19, 4, 19)});
  expectFileHolds("FDCW26.10", expected);
  // The last row's date stays in the run, where the next band's sheet takes it up.
  EXPECT_EQ(run.rowDate, kSecondDay);
}

TEST_F(BandSheetTest, RowsSpelledOutByHand) {
  // The expected page is written out in full instead of being built by rowLine and page, so a
  // mistake in those helpers cannot hide here. The duplicate adds no points, but its mark counts,
  // hence sums of 2 and 2.
  setRows({makeRow("1512", "DL1ABC       ", "   1", "599001  ", "DL   ", "2"),
           makeRow("0001", "DL1ABC       ", "   2", "599001  ", "DL   ", "0",
                   "10 ")});
  writeBandSheet(run, forms, "160");
  commitSheets(run);
  std::string expected = dosLines({
      "                 IARU-Region 1 Fieldday                      Seite 1",
      "",
      "      Rufzeichen: DL0XYZ          Mode: CW          Band: 160 Meter",
      "",
      "       Tag     Zeit   Call           Sent        Rcvd      Multi Pkte",
      "",
      "     06.06.26  1512  DL1ABC        599    1    599001       DL    2",
      "     07.06.26  0001  DL1ABC        599    2    599001    doppelt  0",
      "                       Bandwechsel nach 10  Meter",
      "",
      "                                  Summen dieser Seite:       2   2",
      "",
      "                             Gesamtsummen bis hierher:       2   2\f",
  });
  expectFileHolds("FDCW26.160", expected);
}

TEST_F(BandSheetTest, FirstRowOfTheRunWithoutHourHasAnEmptyDate) {
  // Hour 24 gives no date and there is no earlier one to keep. The third row goes back to
  // Saturday, as the date follows each row's own hour and not the order of the rows.
  std::vector<QsoRow> rows = {
      makeRow("2405", "DL1ABC       ", "   1", "599001  ", "DL   ", "2"),
      makeRow("  15", "DL2ABC       ", "   2", "599002  ", "     ", "2"),
      makeRow("1530", "DL3ABC       ", "   3", "599003  ", "     ", "2")};
  setRows(rows);
  writeBandSheet(run, forms, "40");
  commitSheets(run);
  // Single rows are searched for, with the line ends on both sides in the pattern, so that a row
  // matches only as a whole line.
  std::string body = readFile("FDCW26.40");
  // No date yet: the row is eight characters narrower. "  " reads as no
  // number, hour 0, the Sunday.
  EXPECT_NE(body.find("\r\n       2405  DL1ABC        599    1    599001"
                      "       DL    2\r\n"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("\r\n" + rowLine(kSecondDay, rows[1]) + "\r\n"),
            std::string::npos);
  EXPECT_NE(body.find("\r\n" + rowLine(kFirstDay, rows[2]) + "\r\n"),
            std::string::npos);
}

TEST_F(BandSheetTest, RowDateCarriesOverIntoTheNextBand) {
  // Hour 16 leaves the first day in run.rowDate. The row for band 15 has hour 25, so it can get
  // that date only from the sheet before it.
  setRows({makeRow("1600", "DL1ABC       ", "   1", "599001  ", "     ", "2")});
  writeBandSheet(run, forms, "10");
  commitSheets(run);
  QsoRow next =
      makeRow("2500", "DL2ABC       ", "   1", "599002  ", "     ", "2");
  setRows({next});
  writeBandSheet(run, forms, "15");
  commitSheets(run);
  // Only the date carries over: the running totals start anew with each band, so the 2 points of
  // band 10 are not in them.
  expectFileHolds(
      "FDCW26.15",
      joined({page(1, "15", {rowLine(kFirstDay, next)}, 0, 2, 0, 2)}));
}

TEST_F(BandSheetTest, PhoneRunSendsReport59WithLeadingBlank) {
  // Has to be set before the sheet is written: the mode decides the header, the report and the
  // file name, FDPH26 instead of FDCW26.
  run.contest.mode = "PH";
  QsoRow row =
      makeRow("0815", "DL1ABC       ", " 123", "59001   ", "DL   ", "2");
  setRows({row});
  writeBandSheet(run, forms, "80");
  commitSheets(run);
  // The blank before 59 fills the three columns of the report, so the sent number still starts in
  // column 40.
  std::string expected = joined(
      {page(1, "80", {rowLine(kSecondDay, row, " 59")}, 1, 2, 1, 2, "PH")});
  expectFileHolds("FDPH26.80", expected);
  EXPECT_FALSE(fileExists("FDCW26.80"));
}

TEST_F(BandSheetTest, EmptyBandGivesEmptyFileAndStatusEndsOnFirstDay) {
  // An earlier sheet is in place, so the test shows that a band without rows empties it instead of
  // leaving it as it was.
  writeFile("FDCW26.20", "old sheet");
  writeBandSheet(run, forms, "20");
  commitSheets(run);
  EXPECT_TRUE(fileExists("FDCW26.20"));
  expectFileHolds("FDCW26.20", "");
  // The last redraw shows the first day and a blank status text.
  std::vector<std::string> screen = platform::virt::pageText();
  // pageText counts rows from 0, so index 11 is row 12. Trailing blanks are dropped, and substr
  // throws if the row ends before position 60.
  EXPECT_EQ(screen[11].substr(60, 8), kFirstDay) << screen[11];
  EXPECT_EQ(run.statusText, "");
}

/// Rows for the paging cases: each with its own number, points 2 or 4 and a
/// mark on every third row, all on the Saturday.
std::vector<QsoRow> numberedRows(int count) {
  std::vector<QsoRow> rows;
  for (int i = 1; i <= count; ++i) {
    char sent[16];
    char received[16];
    // Padded to the field width of 4, so row 7 is "   7". The remainder below keeps the received
    // number at three digits. Since the numbers differ, a row lost or printed twice at a page
    // break shows.
    std::snprintf(sent, sizeof sent, "%4d", i);
    std::snprintf(received, sizeof received, "599%03d  ", i % 1000);
    rows.push_back(makeRow("1800", "DL1ABC       ", sent, received,
                           i % 3 == 0 ? "DL   " : "     ",
                           i % 2 == 0 ? "4" : "2"));
  }
  return rows;
}

/// The expected sheet for rows split into pages at the given last rows.
std::string pagedSheet(const std::vector<QsoRow>& rows,
                       const std::vector<int>& lastRowOfPage) {
  std::vector<std::vector<std::string>> pages;
  long runMult = 0;
  long runPoints = 0;
  // Rows count from 1 here. For last rows 40 and 41, the first page takes rows 1 to 40 and the
  // second row 41 alone.
  int first = 1;
  for (size_t p = 0; p < lastRowOfPage.size(); ++p) {
    std::vector<std::string> body;
    long mult = 0;
    long points = 0;
    for (int k = first; k <= lastRowOfPage[p]; ++k) {
      const QsoRow& row = rows[static_cast<size_t>(k - 1)];
      body.push_back(rowLine(kFirstDay, row));
      if (!row.bandChangeTo.empty())
        body.push_back(changeLine(row.bandChangeTo.str()));
      // Five blanks, the whole field, stand for no multiplier.
      if (row.multiplier != "     ") ++mult;
      // Reads a single digit, so this helper fits rows of 0 to 9 points.
      points += row.points.at(1) - '0';
    }
    // Page sums start at 0 for each page, while these two run on to the end of the sheet.
    runMult += mult;
    runPoints += points;
    pages.push_back(page(static_cast<int>(p) + 1, "10", body, mult, points,
                         runMult, runPoints));
    first = lastRowOfPage[p] + 1;
  }
  return joined(pages);
}

TEST_F(BandSheetTest, PagesHoldFortyLinesAndTheFortyFirstForALateChange) {
  struct Case {
    const char* what;
    int count;
    std::vector<int> changeAfter;    // rows followed by a band change
    std::vector<int> lastRowOfPage;  // as the 40-line rule splits them
  };
  const Case cases[] = {
      {"40 rows fill one page", 40, {}, {40}},
      {"41 rows: the 41st starts page 2", 41, {}, {40, 41}},
      {"change after row 39 is line 40", 40, {39}, {39, 40}},
      {"change after row 40 is line 41", 41, {40}, {40, 41}},
      {"change after the last row on line 40", 40, {40}, {40}},
      {"changes early on push rows over", 80, {1, 2, 45}, {38, 77, 80}},
      {"81 rows: three pages", 81, {}, {40, 80, 81}},
  };
  for (const Case& c : cases) {
    // Built afresh for each case, so that no band change is left over from the one before.
    std::vector<QsoRow> rows = numberedRows(c.count);
    for (int k : c.changeAfter)
      rows[static_cast<size_t>(k - 1)].bandChangeTo = "15 ";
    setRows(rows);
    writeBandSheet(run, forms, "10");
    commitSheets(run);
    SCOPED_TRACE(c.what);
    expectFileHolds("FDCW26.10", pagedSheet(rows, c.lastRowOfPage));
  }
}

TEST_F(BandSheetTest, PageNumbersAndSumsKeepAllTheirDigits) {
  // 166667 rows of 6 points, all marked: 4167 pages, running totals of
  // 166667 multipliers and 1000002 points.
  const int count = 166667;
  std::vector<QsoRow> rows(count, makeRow("1800", "DL1ABC       ", "9999",
                                          "5999999 ", "DL   ", "6"));
  setRows(rows);
  writeBandSheet(run, forms, "10");
  commitSheets(run);
  std::string sheet = readFile("FDCW26.10");

  size_t pages = 0;
  // Counts the page ends: each page closes with one form feed, directly before its line end.
  for (size_t at = sheet.find("\f\r\n"); at != std::string::npos;
       at = sheet.find("\f\r\n", at + 1)) {
    ++pages;
  }
  EXPECT_EQ(pages, 4167u);

  // 4166 full pages take 166640 rows, which leaves 27 for the last one: 27 multipliers and 27 * 6
  // = 162 points.
  std::vector<std::string> body(27, rowLine(kFirstDay, rows[0]));
  std::string lastPage =
      dosLines(page(4167, "10", body, 27, 162, 166667, 1000002));
  // Without this check a shorter sheet would make the unsigned subtraction below wrap round, and
  // substr would throw.
  ASSERT_GE(sheet.size(), lastPage.size());
  EXPECT_EQ(sheet.substr(sheet.size() - lastPage.size()), lastPage);

  // Page 1000 has to follow the form feed of page 999, whose running totals are 999 * 40 = 39960
  // multipliers and 39960 * 6 = 239760 points.
  std::string page1000 = dosLines(header(1000, "10"));
  EXPECT_NE(sheet.find("\f\r\n" + page1000), std::string::npos);
  EXPECT_NE(sheet.find("Gesamtsummen bis hierher:       39960   239760\f\r\n"),
            std::string::npos);
}

TEST(BandSheetText, ComposedFromContestAndRowsAlone) {
  // No run, no file: a row's own date wins over the hour and carries on to
  // a row whose hour gives none; only a row marked duplicate is "doppelt",
  // a 0-point row that is none keeps its mark.
  ContestData contest;
  contest.callsign = "DK1ABC/P";
  contest.mode = "PH";
  contest.firstDay = kFirstDay;
  contest.secondDay = kSecondDay;
  BandTable table;
  table.rows = {
      makeRow("1305", "DL1ABC       ", "   1", "59001   ", "DL   ", "4"),
      makeRow("2512", "DL2ABC       ", "   2", "59002   ", "     ", "2"),
      makeRow("1400", "DL3ABC       ", "   3", "59003   ", "     ", "0"),
      makeRow("1401", "DL4ABC       ", "   4", "59004   ", "DL   ", "0"),
  };
  // Hour 13 alone would give the second day, but the row's own date goes first. The next row, hour
  // 25, takes this date over, and the third, hour 14 with no date, falls back to the contest's
  // second day.
  table.rows[0].date = "05.09.26";
  // makeRow set the flag because of the 0 points. Cleared, the row prints its blank multiplier
  // field instead of "doppelt".
  table.rows[2].duplicate = false;
  table.rows[3].date = "06.09.26";
  BoundedText<8> rowDate = "01.01.26";

  std::string sheet = bandSheetText(contest, table, "40", rowDate);

  // The multiplier sum of 2 comes from the first and the last row, the duplicate included; the
  // points are 4 + 2.
  EXPECT_EQ(sheet,
            dosLines({
                "                 IARU-Region 1 Fieldday                      "
                "Seite 1",
                "",
                "      Rufzeichen: DK1ABC/P          Mode: PH          Band: "
                "40 Meter",
                "",
                "       Tag     Zeit   Call           Sent        Rcvd      "
                "Multi Pkte",
                "",
                "     05.09.26  1305  DL1ABC         59    1    59001        "
                "DL    4",
                "     05.09.26  2512  DL2ABC         59    2    59002        "
                "      2",
                "     07.06.26  1400  DL3ABC         59    3    59003        "
                "      0",
                "     06.09.26  1401  DL4ABC         59    4    59004     "
                "doppelt  0",
                "",
                "                                  Summen dieser Seite:       "
                "2   6",
                "",
                "                             Gesamtsummen bis hierher:       "
                "2   6\f",
            }));
  // rowDate is both input and output: it comes back with the date of the last row, and its start
  // value appears nowhere in the sheet.
  EXPECT_EQ(rowDate, "06.09.26");
}

}  // namespace
