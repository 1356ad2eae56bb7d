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

void computeGrandTotal(RunContext& run) {
  run.totalQsos = 0;
  run.totalPoints = 0;
  run.totalMult = 0;
  for (const BandSummary& band : run.summaries) {
    run.totalQsos += textToNumber(band.validText);
    run.totalPoints += band.pointSum;
    run.totalMult += textToNumber(band.multText);
  }
  run.score = static_cast<int64_t>(run.totalPoints) * run.totalMult;
  run.totalQsosText = numberToText(run.totalQsos);
  run.totalPointsText = numberToText(run.totalPoints);
  run.totalMultText = numberToText(run.totalMult);
  run.scoreText = numberToText(run.score);
}

void writeSummarySheet(RunContext& run, FormRuntime& forms) {
  BoundedText<30> fileName = contestFileName(run.contest, ".SUM");
  run.statusText = "Writing Summary sheet........";
  showStatus(forms, run, run.contest.secondDay, false);

  TextOutput out;
  createOutput(out, fileName);
  writeLine(out, "");
  writeLine(out, "");
  writeLine(out, "");
  writeLine(
      out,
      cp437("        Vorlage zum Ausfüllen des Original-Abrechnungsbogens"));
  writeLine(out, "");
  writeLine(out, "");
  writeLine(out, "                        QSOs      Punkte    Multiplikator");
  for (const SheetBand& sheetBand : kSheetBands) {
    const BandSummary& band =
        run.summaries[static_cast<size_t>(sheetBand.summary)];
    writeLine(out, "");
    writeLine(out, sheetBand.label + band.validText + "       " +
                       band.pointsText + "           " + band.multText);
  }
  writeLine(out, "");
  writeLine(out, blanks(58) + "Gesamtpunktzahl");
  writeLine(out, "");
  writeLine(out, "              Summe     " + run.totalQsosText + "       " +
                     run.totalPointsText + "     X      " + run.totalMultText +
                     "    =    " + run.scoreText + kFormFeed);
  closeOutput(out);
  platform::delayMs(kSummaryPauseMs);
}

void finishRun(RunContext& run, FormRuntime& forms) {
  run.statusText = blanks(30);
  showStatus(forms, run, run.contest.secondDay, false);
  computeGrandTotal(run);
  writeSummarySheet(run, forms);
  run.statusText = "Gesamt: " + run.totalQsosText + " QSOs, " +
                   run.totalPointsText + " Punkte x " + run.totalMultText +
                   cp437(" Länder ==>  ") + run.scoreText + " Punkte";
  showStatus(forms, run, run.contest.secondDay, false);
}
