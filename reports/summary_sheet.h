// The end of a complete run: the grand total over the six bands, the summary
// sheet FD<mode><yy>.SUM (the template for the official score sheet) and the
// closing line with the score on the status screen.
#pragma once

#include "context/run_context.h"
#include "screen/runtime/forms.h"

/// Sets totalQsos, totalPoints, totalMult and score and their texts from the
/// six BandSummary values.
void computeGrandTotal(RunContext& run);

/// Writes the summary sheet, then pauses 2 seconds with the status screen
/// saying so.
void writeSummarySheet(RunContext& run, FormRuntime& forms);

/// The whole end of a complete run: grand total, summary sheet and the
/// closing line on the status screen.
void finishRun(RunContext& run, FormRuntime& forms);
