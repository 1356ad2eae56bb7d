// The run context: everything one run of TAVO works on, from program start
// to the end of the process. It is passed to every operation as
// RunContext& run; nothing of it survives the run.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/bands.h"
#include "common/bounded_text.h"
#include "context/correction_lists.h"
#include "context/sheet_records.h"
#include "context/text_file.h"

using Prefix = BoundedText<6>;
/// Prefixes in the order read; not sorted, not unique.
using PrefixList = std::vector<Prefix>;

struct RunContext {
  ContestData contest;
  bool filesPresent = false;   ///< all four input files were found
  bool dateMissing = false;    ///< the system date counts as missing
  bool modeMismatch = false;   ///< listing mode is not the mode of the date
  bool listingFaulty = false;  ///< a QSO is marked "NOT EUROPE"
  /// The input files the presence checks missed, in the order of the checks.
  std::vector<std::string> missingFiles;
  BoundedText<4> faultyQsoNumber;  ///< QSO number of the first such mark

  /// FD<mode><yy>.ALL, named by the set-up; the pre-check and every band
  /// pass read the listing under this name.
  BoundedText<30> listingFileName;
  TextInput listingFile;            ///< open from the header to the pre-check
  BoundedText<30> countryFileName;  ///< FD.CTY

  PrefixList europePrefixes;     ///< prefixes of European countries
  PrefixList lookAlikePrefixes;  ///< non-European prefixes that win over them

  /// The names the converter output may have (as TAVO and as the converter
  /// form it), removed by an end-of-run hook at every end of the run.
  std::array<std::string, 2> converterOutputs;
  CorrectionLists corrections;  ///< long calls and exchange fixes

  BandTable bandTable;                        ///< the band in work
  std::array<BandSummary, kBands> summaries;  ///< per band, 10 to 160
  BoundedText<14> workingCall;     ///< call of the listing line in work
  bool isEuropean = false;         ///< classification of workingCall
  BoundedText<3> bandChangeWatch;  ///< band in work until a change is noted

  SheetSet sheets;             ///< the sheets written so far
  BoundedText<8> rowDate;      ///< date printed in log sheet rows, run-wide
  BoundedText<64> statusText;  ///< what is being done, on the status screen

  GrandTotal total;  ///< set after the sixth band
};
