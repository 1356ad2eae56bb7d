// Totals are 32-bit sums and the score a 64-bit product, so nothing
// overflows; their texts keep every digit.
#include "reports/summary_sheet.h"

#include <string>

#include "common/bounded_text.h"
#include "common/conversions.h"
#include "common/cp437.h"
#include "context/text_file.h"
#include "reports/sheet_text.h"

GrandTotal grandTotal(const std::array<BandSummary, kBands>& summaries) {
  GrandTotal total;
  for (const BandSummary& band : summaries) {
    total.qsos += textToNumber(band.validText);
    total.points += band.pointSum;
    total.mult += textToNumber(band.multText);
  }
  total.score = static_cast<int64_t>(total.points) * total.mult;
  total.qsosText = numberToText(total.qsos);
  total.pointsText = numberToText(total.points);
  total.multText = numberToText(total.mult);
  total.scoreText = numberToText(total.score);
  return total;
}

std::string summarySheetText(const std::array<BandSummary, kBands>& summaries,
                             const GrandTotal& total) {
  std::string sheet;
  addLine(sheet, "");
  addLine(sheet, "");
  addLine(sheet, "");
  addLine(
      sheet,
      cp437("        Vorlage zum Ausfüllen des Original-Abrechnungsbogens"));
  addLine(sheet, "");
  addLine(sheet, "");
  addLine(sheet, "                        QSOs      Punkte    Multiplikator");
  // The band rows run from the lowest band to the highest, each labelled
  // with its frequency in MHz in a 23-character column.
  for (int k = 0; k < kBands; ++k) {
    int b = bandFromLowest(k);
    const BandSummary& band = summaries[static_cast<size_t>(b)];
    std::string label = kBandList[b].mhz;
    addLine(sheet, "");
    addLine(sheet, blanks(17) + label +
                       blanks(6 - static_cast<int>(label.size())) +
                       band.validText + "       " + band.pointsText +
                       "           " + band.multText);
  }
  addLine(sheet, "");
  addLine(sheet, blanks(58) + "Gesamtpunktzahl");
  addLine(sheet, "");
  addLine(sheet, "              Summe     " + total.qsosText + "       " +
                     total.pointsText + "     X      " + total.multText +
                     "    =    " + total.scoreText + kFormFeed);
  return sheet;
}
