// The country file FD.CTY, one country per line (country/country_line.h):
// from it the reader builds the two prefix lists the callsign classifier
// works with.
#pragma once

#include "context/run_context.h"
#include "screen/runtime/forms.h"

/// Reads run.countryFileName from its beginning into run.europePrefixes and
/// run.lookAlikePrefixes (both emptied first), with the status screen drawn
/// at the start and at the end.
void readCountryFile(RunContext& run, FormRuntime& forms);
