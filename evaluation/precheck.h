// The pre-check of the listing: a listing in which CT left "NOT EUROPE" on a
// QSO is refused before any evaluation, naming the QSO number of the first
// such line.
#pragma once

#include <cstddef>

#include "context/run_context.h"
#include "context/text_file.h"
#include "screen/runtime/forms.h"

/// The lines of the listing's header, which the pre-check passes over.
inline constexpr std::size_t kListingHeaderLines = 7;

/// Reads the rest of run.listingFile (open behind its seven header lines),
/// sets run.listingFaulty, closes the listing, and shows the listing-faulty
/// box when the listing is faulty.
void precheckListing(RunContext& run, FormRuntime& forms);
/// precheckListing over the listing read whole: its lines behind the seven
/// header lines, as run.listingFile would give them; run.listingFile is
/// closed.
void precheckListing(RunContext& run, FormRuntime& forms,
                     const TextLines& listing);
