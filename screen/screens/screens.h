// TAVO's own screens: the title, the status screen that shows the run's
// progress, and the message boxes that say why a run stops. Texts shown in
// fields are handed back trimmed, as the form left them.
#pragma once

#include "common/bounded_text.h"
#include "context/run_context.h"
#include "screen/runtime/forms.h"

void showTitle(FormRuntime& rt);
/// The status screen: the frame first when redrawFrame, then the ten fields
/// (callsign, mode, day, six band lines, statusText).
void showStatus(FormRuntime& rt, RunContext& run, BoundedText<8>& day,
                bool redrawFrame);

void showDateMissing(FormRuntime& rt);
void showListingFaulty(FormRuntime& rt, BoundedText<30>& fileName,
                       BoundedText<4>& qsoNumber);
void showModeMismatch(FormRuntime& rt, BoundedText<4>& mode,
                      BoundedText<4>& listingMode);
void showBinMissing(FormRuntime& rt, BoundedText<30>& fileName);
void showConverterMissing(FormRuntime& rt);
void showCountryFileMissing(FormRuntime& rt);
void showListingMissing(FormRuntime& rt, BoundedText<30>& fileName);
