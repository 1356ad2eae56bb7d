// Totals are 32-bit sums and the score a 64-bit product, so nothing
// overflows; their texts keep every digit. statusText keeps its 64
// characters, so a closing line grown past 64 is cut on the screen only.
#include "reports/summary_sheet.h"

#include <string>

#include "common/bounded_text.h"
#include "common/conversions.h"
#include "common/cp437.h"
#include "context/text_file.h"
#include "platform/platform.h"
#include "reports/sheet_files.h"
#include "reports/sheet_set.h"
#include "screen/screens/screens.h"

namespace {

/// A band row of the sheet: its label (23 characters) and the index of its
/// BandSummary; the sheet runs from the lowest band to the highest.
struct SheetBand {
  const char* label;
  int summary;
};
constexpr SheetBand kSheetBands[kBands] = {
    {"                 1.8   ", 5}, {"                 3.5   ", 4},
    {"                 7     ", 3}, {"                 14    ", 2},
    {"                 21    ", 1}, {"                 28    ", 0}};

constexpr int kSummaryPauseMs = 2000;

}  // namespace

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
  for (const SheetBand& sheetBand : kSheetBands) {
    const BandSummary& band = summaries[static_cast<size_t>(sheetBand.summary)];
    addLine(sheet, "");
    addLine(sheet, sheetBand.label + band.validText + "       " +
                       band.pointsText + "           " + band.multText);
  }
  addLine(sheet, "");
  addLine(sheet, blanks(58) + "Gesamtpunktzahl");
  addLine(sheet, "");
  addLine(sheet, "              Summe     " + total.qsosText + "       " +
                     total.pointsText + "     X      " + total.multText +
                     "    =    " + total.scoreText + kFormFeed);
  return sheet;
}

void computeGrandTotal(RunContext& run) {
  run.total = grandTotal(run.summaries);
}

void writeSummarySheet(RunContext& run, FormRuntime& forms) {
  BoundedText<30> fileName = contestFileName(run.contest, ".SUM");
  run.statusText = "Writing Summary sheet........";
  showStatus(forms, run, run.contest.secondDay, false);

  TextOutput out;
  createSheet(run, out, fileName);
  writeText(out, summarySheetText(run.summaries, run.total));
  closeOutput(out);
  platform::delayMs(kSummaryPauseMs);
}

void finishRun(RunContext& run, FormRuntime& forms) {
  run.statusText.clear();
  showStatus(forms, run, run.contest.secondDay, false);
  computeGrandTotal(run);
  writeSummarySheet(run, forms);
  const GrandTotal& total = run.total;
  run.statusText = "Gesamt: " + total.qsosText + " QSOs, " + total.pointsText +
                   " Punkte x " + total.multText + cp437(" Länder ==>  ") +
                   total.scoreText + " Punkte";
  showStatus(forms, run, run.contest.secondDay, false);
}
