// The run driver: one start of TAVO is one run over the contest files in the
// current directory, from the title screen to the end steps.
#pragma once

#include "context/run_context.h"
#include "screen/runtime/forms.h"

/// Runs TAVO's whole sequence, its screens through forms, and gives the exit
/// code (0 at every orderly end). A failed file or device operation ends the
/// process inside.
int runTavo(RunContext& run, FormRuntime& forms);

/// White on black, the screen cleared, the cursor at the top left.
void restoreScreen();
