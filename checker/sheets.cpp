/*
 * Turns a checked log into the entry's band sheets and summary sheet. entrySheets walks the QSOs
 * once in log order, drops those that onSheet refuses, puts each of the rest as a row into its
 * band's table, and passes tables, totals and contest data to contestSheets. The totals come ready
 * from the CheckResult and are not counted again from the rows. entrySheetNames uses the same
 * entryContest, so both start from the same contest data.
 */
#include "checker/sheets.h"

#include <array>

#include "checker/text.h"
#include "common/conversions.h"

namespace {

/// Characters of an entity's main prefix that the multiplier column shows.
constexpr size_t kMarkWidth = 5;

/// DD.MM.YY, as the sheets print a date.
std::string sheetDate(const QsoTime& t) {
  return twoDigits(t.day) + "." + twoDigits(t.month) + "." + twoDigits(t.year);
}

// The duplicate check comes last, so a QSO with either flag has a band, and entrySheets can index
// its tables by it; a QSO flagged earlier may still have band -1.
bool onSheet(const CheckedQso& q) {
  return q.flag == Flag::none || q.flag == Flag::duplicate;
}

// A row of the sheet; the exchange is the log's text without its control
// characters, which would reach the printer.
QsoRow rowOf(const ContestLog& log, const LogQso& qso, const CheckedQso& q,
             const CountryTable& countries) {
  std::string sentSerial = withoutControls(log.text(qso, QsoText::sentSerial));
  QsoRow row;
  row.time = twoDigits(qso.time.hour) + twoDigits(qso.time.minute);
  row.call = padded(std::string(log.text(qso, QsoText::call)), 13);
  // Right-aligned to four places: "57" gets two blanks in front. The min keeps the unsigned
  // subtraction from wrapping when the serial is longer than four.
  row.sentNumber = padded("", 4 - std::min<size_t>(4, sentSerial.size())) +
                   std::string(sentSerial);
  // RST "599" with serial "7" becomes "599 007" and one blank to fill eight.
  row.received = padded(
      padded(withoutControls(log.text(qso, QsoText::rcvdRst)), 3) + " " +
          serialText(withoutControls(log.text(qso, QsoText::rcvdSerial))),
      8);
  std::string mark;
  // entity is -1 while unknown, so it is used as an index only for a QSO that counts a multiplier;
  // other rows get five blanks.
  if (q.newMultiplier) {
    mark =
        countries.cty.entities[static_cast<size_t>(q.entity)].mainPrefix.substr(
            0, kMarkWidth);
  }
  row.multiplier = padded(mark, kMarkWidth);
  row.points = std::to_string(q.points);
  row.duplicate = q.flag == Flag::duplicate;
  row.date = sheetDate(qso.time);
  return row;
}

ContestData entryContest(const Entry& e) {
  ContestData contest;
  contest.callsign = e.call;
  contest.mode = e.part == ContestPart::cw ? "CW" : "PH";
  contest.year = twoDigits(e.year);
  contest.fullYear = e.year;
  contest.firstDay = sheetDate(e.periodStart);
  contest.secondDay = sheetDate(e.periodEnd);
  return contest;
}

}  // namespace

std::vector<std::string> entrySheetNames(const Entry& entry) {
  const ContestData contest = entryContest(entry);
  std::vector<std::string> names;
  for (const Band& band : kBandList) {
    names.push_back(contestFileName(contest, "." + std::string(band.sheet)));
  }
  names.push_back(contestFileName(contest, ".SUM"));
  return names;
}

std::vector<SheetFile> entrySheets(const CheckResult& result,
                                   const CountryTable& countries) {
  const ContestData contest = entryContest(result.entry);

  std::array<BandTable, kBands> tables;
  BandTable* previous = nullptr;  // table of the row before, in log order
  for (size_t i = 0; i < result.checked.size(); ++i) {
    const CheckedQso& q = result.checked[i];
    if (!onSheet(q)) continue;
    BandTable& table = tables[static_cast<size_t>(q.band)];
    // Leaving a band for another leaves a note on the last row before.
    if (previous != nullptr && previous != &table) {
      // previous is set only after a row was pushed, so back() has a row to return. A 20 m row
      // followed by a 40 m QSO gets "40 " here; QSOs left off the sheets cause no note.
      previous->rows.back().bandChangeTo = kBandList[q.band].listing;
    }
    table.rows.push_back(rowOf(*result.log, result.logged(i), q, countries));
    previous = &table;
  }

  std::array<BandSummary, kBands> summaries;
  for (int i = 0; i < kBands; ++i) {
    const BandResult& band = result.bands[static_cast<size_t>(i)];
    BandSummary& s = summaries[static_cast<size_t>(i)];
    // Counts only the QSOs that passed, so a sheet with duplicate rows has more rows than this
    // number.
    s.validText = rightAligned(band.qsos, 4);
    s.pointSum = band.points;
    s.pointsText = rightAligned(band.points, 4);
    s.multText = rightAligned(band.multipliers, 3);
  }
  return contestSheets(contest, tables, summaries);
}

bool writeSheets(const std::string& dir, const CheckResult& result,
                 const CountryTable& countries, std::string& error) {
  error = saveSheets(dir, entrySheets(result, countries));
  return error.empty();
}
