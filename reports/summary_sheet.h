// The grand total over the six bands and the summary sheet FD<mode><yy>.SUM
// (the template for the official score sheet), composed from the six
// BandSummary values alone, so any program that has them can print the
// sheet; TAVO's end of a run is run/sheet_steps.h.
#pragma once

#include <array>
#include <string>

#include "common/bands.h"
#include "context/sheet_records.h"

/// The sums and the score of six BandSummary values (in the run's band order
/// 10 to 160): validText, pointSum and multText added up.
GrandTotal grandTotal(const std::array<BandSummary, kBands>& summaries);

/// The summary sheet as its file holds it (CR LF line ends, a form feed
/// ending the last line): the band rows from summaries (run's band order 10
/// to 160; validText, pointsText and multText printed as they stand), the
/// sum line from total.
std::string summarySheetText(const std::array<BandSummary, kBands>& summaries,
                             const GrandTotal& total);
