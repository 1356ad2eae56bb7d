// The run that tests, fuzz targets and the benchmark start from: a fresh
// virtual platform and the CW part of 2026 of DL0XYZ as the contest set-up
// leaves it (header read, days set), with the form runtime set up. Header
// only, so that programs without GoogleTest use it too.
#pragma once

#include "context/run_context.h"
#include "platform/virtual_control.h"
#include "screen/runtime/forms.h"

/// Resets the virtual platform, sets up forms, and sets run's contest data
/// and input names for the CW part of 2026.
inline void startTestRun(RunContext& run, FormRuntime& forms) {
  platform::virt::reset();
  initForms(forms);
  run.contest.callsign = "DL0XYZ";
  run.contest.mode = "CW";
  run.contest.year = "26";
  run.contest.month = "06";
  run.contest.fullYear = 2026;
  run.contest.firstDay = "06.06.26";
  run.contest.secondDay = "07.06.26";
  run.listingFileName = "FDCW26.ALL";
  run.countryFileName = "FD.CTY";
}
