/*
 * Sheet texts composed from the run's data go into temporary files here, with the status screen
 * redrawn around the work. Each sheet passes through createSheet, writeText and closeOutput, and
 * run.sheets gathers them until commitSheets gives them their names. finishRun belongs after the
 * last band, since the total adds up the summaries of the bands, and commitSheets after finishRun,
 * so that the summary sheet is part of the set.
 */
#include "run/sheet_steps.h"

#include <string>

#include "common/bounded_text.h"
#include "common/cp437.h"
#include "platform/fatal.h"
#include "platform/platform.h"
#include "reports/band_sheet.h"
#include "reports/sheet_set.h"
#include "reports/summary_sheet.h"
#include "screen/screens/screens.h"

namespace {

constexpr int kSummaryPauseMs = 2000;

}  // namespace

void createSheet(RunContext& run, TextOutput& out, std::string_view name) {
  out.name = std::string(name);
  SheetResult result = createSheetFile(run.sheets, name, out.file);
  // out.path is the temporary file, while out.name keeps the sheet's own name for error messages.
  // The index is used before the error is looked at, so it must be valid after a failure too.
  out.path = run.sheets.temporaries[static_cast<size_t>(result.sheet)];
  // A directory in place of the sheet (EISDIR) is "file access denied".
  if (result.error != 0) {
    fatalIoError(openErrorCode(result.error, out.path), out.name);
  }
}

void commitSheets(RunContext& run) {
  SheetResult result = commitSheetSet(run.sheets);
  if (result.error != 0) {
    // Whatever the errno value, the error number is the same one, and the message names the sheet,
    // not its temporary file.
    fatalIoError(kFileAccessDenied,
                 run.sheets.names[static_cast<size_t>(result.sheet)]);
  }
}

void writeBandSheet(RunContext& run, FormRuntime& forms,
                    std::string_view band) {
  run.statusText.clear();
  showStatus(forms, run, run.contest.secondDay, false);

  BoundedText<30> fileName =
      contestFileName(run.contest, "." + std::string(band));
  run.statusText = "Writing " + fileName + " ...........                  ";
  showStatus(forms, run, run.contest.secondDay, false);

  TextOutput out;
  createSheet(run, out, fileName);
  // A few pages at a time, so that the sheet's bytes never need much
  // memory and each write is a large one.
  constexpr std::size_t kWriteSize = 1 << 16;
  std::string pages;
  // The extra 8192 bytes let the text run past the write size without a new allocation, as long as
  // a single addition is no longer than that.
  pages.reserve(kWriteSize + 8192);
  composeBandSheet(run.contest, run.bandTable, band, run.rowDate, pages,
                   [&out](std::string& done) {
                     // Below 65536 bytes the text stays in the buffer and goes on growing; from
                     // there on it is written and the buffer emptied for the following pages.
                     if (done.size() < kWriteSize) return;
                     writeText(out, done);
                     done.clear();
                   });
  // What is left in the buffer never reached the write size; without this write the end of the
  // sheet would be missing.
  writeText(out, pages);
  closeOutput(out);

  run.statusText.clear();
  showStatus(forms, run, run.contest.firstDay, false);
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
  // finishRun replaces the status text right after this, so the pause is what keeps the message
  // readable.
  platform::delayMs(kSummaryPauseMs);
}

void finishRun(RunContext& run, FormRuntime& forms) {
  run.statusText.clear();
  showStatus(forms, run, run.contest.secondDay, false);
  // The summary sheet and the closing line both print the texts of run.total, so it is computed
  // before either.
  computeGrandTotal(run);
  writeSummarySheet(run, forms);
  const GrandTotal& total = run.total;
  run.statusText = "Gesamt: " + total.qsosText + " QSOs, " + total.pointsText +
                   " Punkte x " + total.multText + cp437(" Länder ==>  ") +
                   total.scoreText + " Punkte";
  showStatus(forms, run, run.contest.secondDay, false);
}
