// The converter run: BZK turns CT's binary log into FD<mode><yy>.RES, one
// fixed-column line per QSO, from which TAVO reads its correction lists
// (evaluation/correction_index.h) and which it deletes afterwards.
#pragma once

#include "context/run_context.h"
#include "screen/runtime/forms.h"

/// Deletes a converter output left from an earlier run, then starts BZK
/// (the file the presence check found) with the argument FD<mode><yy> and
/// waits for it.
void runConverter(RunContext& run, FormRuntime& forms);
/// Builds the run's long-call list and six exchange-fix lists from
/// FD<mode><yy>.RES and deletes the file. A missing file ends the process
/// (run-time error 2); a failed read ends it too, the file deleted first.
void readCorrectionLists(RunContext& run, FormRuntime& forms);
