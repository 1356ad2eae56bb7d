// Contest set-up and input checks: contest part and year from the system
// date, the four input files, callsign and mode from the listing's header,
// and the two contest days.
#pragma once

#include "context/run_context.h"
#include "screen/runtime/forms.h"

void setUpContestDate(RunContext& run, FormRuntime& forms);
void checkListingPresent(RunContext& run, FormRuntime& forms);
void checkBinPresent(RunContext& run, FormRuntime& forms);
void checkConverterPresent(RunContext& run, FormRuntime& forms);
void checkCountryFilePresent(RunContext& run, FormRuntime& forms);
/// Opens the listing and reads its header; the listing stays open behind
/// line 7.
void readListingHeader(RunContext& run);
void checkListingMode(RunContext& run, FormRuntime& forms);
void setContestDays(RunContext& run);

/// The cursor at column 78, row 24, and one key; the key is not used.
void waitForKey();

/// The first Saturday of June (CW) or September (PH) of a full year, as
/// DD.MM.YY.
std::string firstContestDay(int fullYear, bool phone);
