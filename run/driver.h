// The run driver: one start of TAVO is one run over the contest files in the
// current directory, from the title screen to the end steps.
#pragma once

#include "context/run_context.h"
#include "screen/runtime/forms.h"

/// Runs TAVO's whole sequence, its screens through forms, and gives the exit
/// code: 0 for a complete run, that of the stop (run/stops.h) for a run
/// that stopped at a message box. A failed file or device operation and the
/// refusals end the process inside.
int runTavo(RunContext& run, FormRuntime& forms);

/// A step that fills the correction lists of a run.
using CorrectionStep = void (*)(RunContext& run, FormRuntime& forms);

/// TAVO's correction step: the converter run, then its output read.
void convertAndReadCorrections(RunContext& run, FormRuntime& forms);

/// Everything after the presence checks: the listing header and its mode,
/// the contest days, the country file, the correction lists through
/// corrections, the pre-check, every band's pass and sheet, and the summary
/// sheet. A mode mismatch or a faulty listing ends it early.
void evaluateContest(RunContext& run, FormRuntime& forms,
                     CorrectionStep corrections);

/// White on black, the screen cleared, the cursor at the top left.
void restoreScreen();
