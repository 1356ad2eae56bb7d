// The run context: everything one run of TAVO works on, from program start
// to the end of the process. It is passed to every operation as
// RunContext& run; nothing of it survives the run.
#pragma once

#include <array>
#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/bounded_text.h"
#include "context/text_file.h"
#include "reports/sheet_records.h"

using Prefix = BoundedText<6>;
/// Prefixes in the order read; not sorted, not unique.
using PrefixList = std::vector<Prefix>;

/// A QSO whose received serial number has four or more digits.
struct ExchangeFix {
  BoundedText<4> qsoNumber;       ///< record number as the converter prints it
  BoundedText<4> receivedNumber;  ///< first four characters of the number
  BoundedText<13> call;           ///< the call, blank-filled to 13
};
using ExchangeFixList = std::vector<ExchangeFix>;

constexpr int kBands = 6;

struct RunContext {
  ContestData contest;
  bool filesPresent = false;   ///< all four input files were found
  bool dateMissing = false;    ///< the system date counts as missing
  bool modeMismatch = false;   ///< listing mode is not the mode of the date
  bool listingFaulty = false;  ///< a QSO is marked "NOT EUROPE"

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
  std::vector<BoundedText<13>> longCalls;  ///< calls of more than 10 characters
  std::array<ExchangeFixList, kBands> exchangeFixes;  ///< per band, 10 to 160
  int columnShift = 0;  ///< 3 on a converter line with the band "(null)"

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

/// "FD" + mode + year + extension: how every contest file is named.
inline std::string contestFileName(const ContestData& contest,
                                   std::string_view extension) {
  return "FD" + contest.mode + contest.year + std::string(extension);
}

/// The band list in the run's order: as the listing's band column writes
/// it, and as file names and sheet headers write it.
struct BandName {
  const char* listing;  ///< "10 " ... "160"
  const char* sheet;    ///< "10" ... "160"
};
constexpr BandName kBandList[kBands] = {{"10 ", "10"}, {"15 ", "15"},
                                        {"20 ", "20"}, {"40 ", "40"},
                                        {"80 ", "80"}, {"160", "160"}};
