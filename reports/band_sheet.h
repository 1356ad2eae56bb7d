// The paged log sheet of one band: FD<mode><yy>.<band>, written from the
// BandTable that the band pass of that band has just left.
#pragma once

#include <string_view>

#include "context/run_context.h"
#include "context/text_file.h"
#include "screen/runtime/forms.h"

/// Writes the log sheet of the current BandTable for band ("10" to "160"),
/// redrawing the status screen before, while and after writing.
void writeBandSheet(RunContext& run, FormRuntime& forms, std::string_view band);

/// Writes lines 1 to 6 of page pageNumber of band's sheet to out.
void writeSheetHeader(RunContext& run, TextOutput& out, std::string_view band,
                      int pageNumber);
