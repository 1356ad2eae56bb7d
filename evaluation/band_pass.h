// The band pass: one full reading of the listing that turns the QSO lines
// of one band into the scored BandTable and the band's BandSummary.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "context/run_context.h"
#include "context/text_file.h"
#include "country/classifier.h"
#include "evaluation/correction_index.h"
#include "screen/runtime/forms.h"

/// A QSO line of one of the six bands.
struct PassLine {
  /// The line's index in PassInput::listing.lines; its layout is chosen
  /// again from the line, which keeps this list small. (The listing's
  /// lines, 16-byte views, would not fit into memory long before 2^32.)
  uint32_t index;
  /// The band (0 to 5) of the next QSO line of the six bands when that is
  /// another band, so that the operator left this band after this QSO; -1
  /// when the next one is of this band too, or there is none.
  int changeTo;
};

/// What every band pass reads: the listing, read once for all six, and the
/// prefix lists and correction lists indexed for lookup by key.
struct PassInput {
  TextLines listing;  ///< the lines of run.listingFileName
  /// Per band (10 m to 160 m), its QSO lines in listing order: the lines a
  /// pass of the band adds as rows. The other lines only ever note a band
  /// change, which changeTo holds.
  std::array<std::vector<PassLine>, kBands> qsoLines;
  PrefixIndex prefixes;         ///< europePrefixes and lookAlikePrefixes
  CorrectionIndex corrections;  ///< longCalls and exchangeFixes
};

/// The input of the band passes: the listing read now, the run's lists
/// indexed as they stand now. A failed read ends the process.
void preparePasses(const RunContext& run, PassInput& input);

/// Evaluates the band given as the listing writes it ("10 ", "15 ", "20 ",
/// "40 ", "80 " or "160") from the listing in input: fills run.bandTable and
/// the band's summary, looking prefixes and corrections up in input, which
/// preparePasses made from the run.
/// Another band text finds no QSO and leaves every summary as it is.
void evaluateBand(RunContext& run, FormRuntime& forms, std::string_view band,
                  const PassInput& input);
