// The band pass: one full reading of the listing that turns the QSO lines
// of one band into the scored BandTable and the band's BandSummary.
#pragma once

#include <string_view>

#include "context/run_context.h"
#include "screen/runtime/forms.h"

/// Evaluates the band given as the listing writes it ("10 ", "15 ", "20 ",
/// "40 ", "80 " or "160") from a reading of run.listingFileName: fills
/// run.bandTable and the band's summary.
/// Another band text finds no QSO and leaves every summary as it is.
void evaluateBand(RunContext& run, FormRuntime& forms, std::string_view band);
