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

#include "common/bands.h"
#include "common/bounded_text.h"
#include "context/correction_lists.h"
#include "context/text_file.h"

/// Contest part, year, days, and what the listing's header says.
struct ContestData {
  /// The 14 characters after "CALLSIGN:" in the listing's header; the status
  /// screen hands it back without its outer blanks, and the band sheets print
  /// it so.
  BoundedText<14> callsign;
  BoundedText<4> mode;         ///< "CW" or "PH", from the system date
  BoundedText<2> year;         ///< last two digits of the year
  BoundedText<2> month;        ///< month of the system date, "01" to "12"
  BoundedText<4> listingMode;  ///< the 4 characters after "MODE:", normalised
  BoundedText<8> firstDay;     ///< Saturday of the contest, DD.MM.YY
  BoundedText<8> secondDay;    ///< Sunday of the contest, DD.MM.YY
  int fullYear = 0;            ///< all digits of the year of the system date
};

using Prefix = BoundedText<6>;
/// Prefixes in the order read; not sorted, not unique.
using PrefixList = std::vector<Prefix>;

/// One QSO of the band in work, its texts in the widths of the listing.
struct QsoRow {
  BoundedText<4> time;        ///< HHMM
  BoundedText<13> call;       ///< call column and three blanks, or a long call
  BoundedText<4> sentNumber;  ///< the QSO number
  BoundedText<8> received;    ///< received exchange, possibly completed
  BoundedText<6> multiplier;  ///< the 5 characters of the multiplier mark
  BoundedText<1> points;      ///< "0", "2", "3", "4" or "6"
  bool duplicate = false;     ///< marked "Duplicate QSO"
  BoundedText<3>
      bandChangeTo;     ///< band of the next QSO after leaving this band
  BoundedText<8> date;  ///< DD.MM.YY the sheet prints; empty (as the band
                        ///< pass leaves it): the contest day of the hour
};

/// The QSOs of the band in work, in listing order.
struct BandTable {
  std::vector<QsoRow> rows;  ///< row k of the band at index k - 1
};

/// Numbers keep all their digits, so number texts are as long as they must
/// be; right-alignment widths are minimum widths.
using NumberText = BoundedText<16>;

/// The result of one band.
struct BandSummary {
  NumberText validText;        ///< QSOs without duplicates, right-aligned in 4
  int32_t pointSum = 0;        ///< the band's points
  NumberText pointsText;       ///< pointSum right-aligned in 4
  NumberText multText;         ///< multipliers, right-aligned in 3
  BoundedText<80> statusLine;  ///< the band's line on the status screen
};

/// The sums over the six bands and the score, with their texts (no blanks
/// in front).
struct GrandTotal {
  int32_t qsos = 0;    ///< the bands' validText values added up
  int32_t points = 0;  ///< the bands' pointSum values added up
  int32_t mult = 0;    ///< the bands' multText values added up
  int64_t score = 0;   ///< points times mult
  NumberText qsosText;
  NumberText pointsText;
  NumberText multText;
  NumberText scoreText;
};

/// The sheets of a run (six bands and the summary), written under temporary
/// names and given their own names together at the end of a complete run.
/// An end-of-run hook removes the temporary files, also inside a signal
/// handler: an entry is complete before count includes it.
struct SheetSet {
  static constexpr int kCapacity = kBands + 1;
  std::array<std::string, kCapacity> names;        ///< the sheets' own names
  std::array<std::string, kCapacity> temporaries;  ///< the files written
  volatile sig_atomic_t count = 0;                 ///< entries in use
  bool hookAdded = false;  ///< the removing hook is in the chain
};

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

/// "FD" + mode + year + extension: how every contest file is named.
inline std::string contestFileName(const ContestData& contest,
                                   std::string_view extension) {
  return "FD" + contest.mode + contest.year + std::string(extension);
}
