// TAVO's seven sheets as one set. Each is written under a temporary name
// beside its own (".FDCW26.10.tavo-new" for FDCW26.10), and all take their
// own names together, only at the end of a run that wrote every one. A run
// that fails or is ended by a signal removes its temporary files, so the
// directory holds either the earlier complete set or the new one, never a
// mix; the temporary files of a killed run are removed by the next run.
// Renaming also replaces a link of a sheet's name instead of writing through
// it.
#pragma once

#include <string_view>

#include "context/run_context.h"
#include "context/text_file.h"

/// Creates the temporary file of the sheet name for writing and adds it to
/// run.sheets. A directory of that name, which the sheet could not replace,
/// is run-time error 5, as is every failed create; the error names name.
void createSheet(RunContext& run, TextOutput& out, std::string_view name);

/// Gives every sheet of run.sheets its own name, all in one step; a rename
/// that fails is run-time error 5 naming that sheet.
void commitSheets(RunContext& run);

/// Removes the temporary sheet files that an earlier run left behind.
void removeStraySheets();
