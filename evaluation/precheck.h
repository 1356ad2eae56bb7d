// The pre-check of the listing: a listing in which CT left "NOT EUROPE" on a
// QSO is refused before any evaluation, naming the QSO number of the first
// such line.
#pragma once

#include "context/run_context.h"
#include "screen/runtime/forms.h"

/// Reads the rest of run.listingFile (open behind its seven header lines),
/// sets run.listingFaulty, closes the listing, and shows the listing-faulty
/// box when the listing is faulty.
void precheckListing(RunContext& run, FormRuntime& forms);
