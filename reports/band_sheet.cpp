// A sheet page holds a fixed header, at most 40 lines of QSO rows and
// band-change notes (41 when the row on line 40 has a note), the page sums
// and the running totals of the band, and ends with a form feed. Numbers keep
// all their digits; a line that holds a longer number grows by as much.
#include "reports/band_sheet.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "common/conversions.h"
#include "context/text_file.h"
#include "reports/sheet_text.h"

namespace {

constexpr int kPageLines = 40;

/// The hour of an HHMM time: its first two characters as a decimal number,
/// 0 when they form none.
int hourOf(const QsoRow& row) {
  std::string_view hh = row.time.take(1, 2);
  // Two digits, as nearly every time has, read at once.
  if (hh.size() == 2 && hh[0] >= '0' && hh[0] <= '9' && hh[1] >= '0' &&
      hh[1] <= '9') {
    return (hh[0] - '0') * 10 + (hh[1] - '0');
  }
  if (hh.find('$') != std::string_view::npos) return 0;
  return textToNumber(hh);
}

/// A row's own date wins; otherwise rowDate follows the contest day of the
/// hour, and an hour outside 0 to 23 keeps the date of the row before, which
/// may be that of an earlier band.
void updateRowDate(const ContestData& contest, const QsoRow& row,
                   BoundedText<8>& rowDate) {
  if (!row.date.empty()) {
    rowDate = row.date;
    return;
  }
  int hour = hourOf(row);
  if (hour >= 15 && hour <= 23) {
    rowDate = contest.firstDay;
  } else if (hour >= 0 && hour <= 14) {
    rowDate = contest.secondDay;
  }
}

// Copies a literal text to p and moves p behind it.
template <std::size_t N>
void put(char*& p, const char (&text)[N]) {
  std::memcpy(p, text, N - 1);
  p += N - 1;
}

// Copies a field to p and moves p behind it; a field of its usual width
// Width, as nearly every one is, goes in one move.
template <std::size_t Width>
void putField(char*& p, std::string_view text) {
  if (text.size() == Width) {
    std::memcpy(p, text.data(), Width);
    p += Width;
  } else {
    for (char c : text) *p++ = c;
  }
}

// Appends the row's line, with its CR LF, to the sheet.
void addQsoLine(std::string& sheet, std::string_view report, const QsoRow& row,
                const BoundedText<8>& rowDate) {
  // Room for the longest line: every field at its capacity.
  constexpr std::size_t kRoom =
      5 + 8 + 2 + 4 + 2 + 13 + 1 + 3 + 1 + 4 + 4 + 8 + 11 + 6 + 1 + 1 + 2;
  std::size_t start = sheet.size();
  sheet.resize(start + kRoom);
  char* p = sheet.data() + start;
  put(p, "     ");
  putField<8>(p, rowDate.view());
  put(p, "  ");
  putField<4>(p, row.time.view());
  put(p, "  ");
  putField<13>(p, row.call.view());
  *p++ = ' ';
  putField<3>(p, report);
  *p++ = ' ';
  putField<4>(p, row.sentNumber.view());
  put(p, "    ");
  putField<8>(p, row.received.view());
  // A duplicate's multiplier mark is not printed.
  if (row.duplicate) {
    put(p, "  doppelt  ");
  } else {
    put(p, "     ");
    putField<5>(p, row.multiplier.view());
    *p++ = ' ';
  }
  putField<1>(p, row.points.view());
  put(p, "\r\n");
  sheet.resize(static_cast<std::size_t>(p - sheet.data()));
}

/// A mark counts when any of its positions 1 to 5 is not a blank; a missing
/// position is not a blank.
bool hasMultiplier(const QsoRow& row) {
  for (int pos = 1; pos <= 5; ++pos) {
    if (row.multiplier.at(pos) != ' ') return true;
  }
  return false;
}

/// Lines 1 to 6 of a page of band's sheet after the page number, which
/// ends line 1; the same on every page, so composed once per sheet.
std::string sheetHeaderTail(const ContestData& contest, std::string_view band) {
  std::string tail = "\r\n";
  addLine(tail, "");
  addLine(tail, "      Rufzeichen: " + contest.callsign +
                    "          Mode: " + contest.mode +
                    "          Band: " + std::string(band) + " Meter");
  addLine(tail, "");
  addLine(tail,
          "       Tag     Zeit   Call           Sent        Rcvd      Multi "
          "Pkte");
  addLine(tail, "");
  return tail;
}

/// Appends lines 1 to 6 of page pageNumber to sheet.
void writeSheetHeader(std::string& sheet, std::string_view tail,
                      int pageNumber) {
  sheet +=
      "                 IARU-Region 1 Fieldday                      Seite ";
  sheet += numberToText(pageNumber);
  sheet += tail;
}

// Appends the pages of the sheet to sheet, calling pageDone(sheet) after
// each page.
template <typename PageDone>
void composeSheet(const ContestData& contest, const BandTable& table,
                  std::string_view band, BoundedText<8>& rowDate,
                  std::string& sheet, PageDone pageDone) {
  const int count = static_cast<int>(table.rows.size());
  const std::string_view report = contest.mode == "PH" ? " 59" : "599";
  int k = 1;
  int pageNumber = 0;
  int32_t runningMult = 0;
  int32_t runningPoints = 0;
  const std::string headerTail = sheetHeaderTail(contest, band);
  while (k <= count) {
    ++pageNumber;
    writeSheetHeader(sheet, headerTail, pageNumber);
    int lineNumber = 1;
    int32_t pageMult = 0;
    int32_t pagePoints = 0;
    while (lineNumber <= kPageLines && k <= count) {
      const QsoRow& row = table.rows[static_cast<size_t>(k - 1)];
      updateRowDate(contest, row, rowDate);
      addQsoLine(sheet, report, row, rowDate);
      // A note after the row on line 40 still goes on this page, as line 41.
      if (!row.bandChangeTo.empty()) {
        ++lineNumber;
        sheet += "                       Bandwechsel nach ";
        sheet += row.bandChangeTo.view();
        addLine(sheet, " Meter");
      }
      if (hasMultiplier(row)) ++pageMult;
      pagePoints += textToNumber(row.points);
      ++lineNumber;
      ++k;
    }
    runningMult += pageMult;
    runningPoints += pagePoints;
    addLine(sheet, "");
    sheet += "                                  Summen dieser Seite:       ";
    sheet += numberToText(pageMult);
    sheet += "   ";
    addLine(sheet, numberToText(pagePoints));
    addLine(sheet, "");
    sheet += "                             Gesamtsummen bis hierher:       ";
    sheet += numberToText(runningMult);
    sheet += "   ";
    sheet += numberToText(runningPoints);
    sheet += kFormFeed;
    addLine(sheet, "");
    pageDone(sheet);
  }
}

}  // namespace

void composeBandSheet(const ContestData& contest, const BandTable& table,
                      std::string_view band, BoundedText<8>& rowDate,
                      std::string& sheet,
                      const std::function<void(std::string&)>& pageDone) {
  composeSheet(contest, table, band, rowDate, sheet, pageDone);
}

std::string bandSheetText(const ContestData& contest, const BandTable& table,
                          std::string_view band, BoundedText<8>& rowDate) {
  std::string sheet;
  // Room for the rows, about half of them with a note, and the pages' lines.
  std::size_t count = table.rows.size();
  sheet.reserve(count * 120 + (count / kPageLines + 1) * 600);
  composeSheet(contest, table, band, rowDate, sheet, [](std::string&) {});
  return sheet;
}
