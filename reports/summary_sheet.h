// The end of a complete run: the grand total over the six bands, the summary
// sheet FD<mode><yy>.SUM (the template for the official score sheet) and the
// closing line with the score on the status screen. The total and the sheet
// are composed from the six BandSummary values alone, so any program that
// has them can print the sheet.
#pragma once

#include <array>
#include <string>

#include "context/run_context.h"
#include "screen/runtime/forms.h"

/// The sums and the score of six BandSummary values (in the run's band order
/// 10 to 160): validText, pointSum and multText added up.
GrandTotal grandTotal(const std::array<BandSummary, kBands>& summaries);

/// The summary sheet as its file holds it (CR LF line ends, a form feed
/// ending the last line): the band rows from summaries (run's band order 10
/// to 160; validText, pointsText and multText printed as they stand), the
/// sum line from total.
std::string summarySheetText(const std::array<BandSummary, kBands>& summaries,
                             const GrandTotal& total);

/// Sets run.total from the six BandSummary values.
void computeGrandTotal(RunContext& run);

/// TAVO's step: writes the summary sheet into the current directory, then
/// pauses 2 seconds with the status screen saying so. A failed file
/// operation ends the process.
void writeSummarySheet(RunContext& run, FormRuntime& forms);

/// The whole end of a complete run: grand total, summary sheet and the
/// closing line on the status screen.
void finishRun(RunContext& run, FormRuntime& forms);
