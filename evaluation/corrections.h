// The converter run and the correction lists. The listing cuts calls to 10
// characters and received exchanges to 8; BZK turns CT's binary log into
// FD<mode><yy>.RES, one fixed-column line per QSO, from which the whole long
// calls and the four-digit received serial numbers are taken. The band pass
// applies them to each QSO with applyLongCall and applyExchangeFix.
#pragma once

#include <string_view>

#include "common/bounded_text.h"
#include "context/run_context.h"
#include "screen/runtime/forms.h"

/// Deletes a converter output left from an earlier run, then starts BZK
/// (the file the presence check found) with the argument FD<mode><yy> and
/// waits for it.
void runConverter(RunContext& run, FormRuntime& forms);
/// Builds the long-call list and the six exchange-fix lists from
/// FD<mode><yy>.RES and deletes the file. A missing file ends the process
/// (run-time error 2); a failed read ends it too, the file deleted first.
void readCorrectionLists(RunContext& run, FormRuntime& forms);
/// Adds what one converter output line holds to the lists.
void readCorrectionLine(RunContext& run, std::string_view line);

/// workingCall becomes the last long call whose first 10 characters are its
/// own first 10.
void applyLongCall(RunContext& run, BoundedText<14>& workingCall);
/// The row's received becomes its first 4 characters followed by the
/// received number of the last entry of the band's list (bandIndex 0 to 5,
/// 10 m to 160 m) whose QSO number is the row's sentNumber and whose call is
/// run.workingCall.
void applyExchangeFix(RunContext& run, int bandIndex, QsoRow& row);
