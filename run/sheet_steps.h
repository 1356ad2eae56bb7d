// TAVO's steps that write the sheets of a run: each band's log sheet as the
// band pass leaves its BandTable, the summary sheet and the closing line at
// the end, every step shown on the status screen. The sheets go into the
// current directory as the run's set (run.sheets, reports/sheet_set.h); a
// failed file operation ends the process with its run-time error number.
#pragma once

#include <string_view>

#include "context/run_context.h"
#include "context/text_file.h"
#include "screen/runtime/forms.h"

/// Creates the temporary file of the sheet name for writing and adds it to
/// run.sheets. A directory of that name, which the sheet could not replace,
/// is run-time error 5, as is every failed create; the error names name.
void createSheet(RunContext& run, TextOutput& out, std::string_view name);

/// Gives every sheet of run.sheets its own name, all in one step; a rename
/// that fails is run-time error 5 naming that sheet.
void commitSheets(RunContext& run);

/// Writes the sheet of the run's current BandTable for band, redrawing the
/// status screen before, while and after writing.
void writeBandSheet(RunContext& run, FormRuntime& forms, std::string_view band);

/// Sets run.total from the six BandSummary values.
void computeGrandTotal(RunContext& run);

/// Writes the summary sheet, then pauses 2 seconds with the status screen
/// saying so.
void writeSummarySheet(RunContext& run, FormRuntime& forms);

/// The whole end of a complete run: grand total, summary sheet and the
/// closing line on the status screen. statusText keeps its 64 characters, so
/// a closing line grown past 64 is cut on the screen only.
void finishRun(RunContext& run, FormRuntime& forms);
