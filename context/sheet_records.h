// The records the sheets are printed from: the contest, the rows of a band,
// the figures of each band and of the whole entry, and the set of sheet files
// being written. TAVO's run context holds them for its run; any other program
// that prints the sheets fills them from rows of its own.
#pragma once

#include <array>
#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/bands.h"
#include "common/bounded_text.h"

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

/// "FD" + mode + year + extension: how every contest file is named.
inline std::string contestFileName(const ContestData& contest,
                                   std::string_view extension) {
  return "FD" + contest.mode + contest.year + std::string(extension);
}

/// True when name, in any case, is the name of a contest file with that
/// extension (in upper case, ".ALL"): "FD", CW or PH, two digits of a
/// year, and the extension.
inline bool isContestFileName(std::string_view name,
                              std::string_view extension) {
  auto upper = [&name](size_t i) {
    char c = name[i];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };
  auto digit = [&name](size_t i) { return name[i] >= '0' && name[i] <= '9'; };
  if (name.size() != 6 + extension.size()) return false;
  for (size_t i = 0; i < extension.size(); ++i) {
    if (upper(6 + i) != extension[i]) return false;
  }
  bool cw = upper(2) == 'C' && upper(3) == 'W';
  bool ph = upper(2) == 'P' && upper(3) == 'H';
  return upper(0) == 'F' && upper(1) == 'D' && (cw || ph) && digit(4) &&
         digit(5);
}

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

/// The sheets of a contest (six bands and the summary) being written as one
/// set (reports/sheet_set.h): under temporary names beside their own, which
/// they take together at the end. An end-of-run hook removes the temporary
/// files, also inside a signal handler: an entry is complete before count
/// includes it.
struct SheetSet {
  static constexpr int kCapacity = kBands + 1;  ///< the bands and the summary
  std::string dir;  ///< where the sheets go: "" (the current directory) or
                    ///< a path ending in '/'
  std::array<std::string, kCapacity> names;        ///< the sheets' own paths
  std::array<std::string, kCapacity> temporaries;  ///< the files written
  volatile sig_atomic_t count = 0;                 ///< entries in use
  bool hookAdded = false;  ///< the removing hook is in the chain
};
