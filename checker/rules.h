// Today's rules of the IARU Region 1 Field Day as the German organiser
// applies them: the contest period of each part, the six bands, the checks
// that flag a QSO (in their order), the points, the multipliers (countries
// per band), the score and the warnings that change nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/country_lookup.h"
#include "checker/log.h"
#include "common/bands.h"
#include "common/contest_part.h"

/// The part a word names, in any case: "CW", or "SSB" and "PH" (TAVO's
/// word, and the file names'); none for another word.
std::optional<ContestPart> partNamed(std::string_view word);

/// The word of a station kind as the command line takes it and the outputs
/// write it: "portable" or "fixed" ("" for unstated).
const char* stationWord(StationKind kind);

/// What the command line sets over what the log says; empty, unstated or 0
/// when not given.
struct EntryOverrides {
  std::string call;
  StationKind station = StationKind::unstated;
  std::optional<ContestPart> part;
  int year = 0;
};

/// The entry the log is checked as.
struct Entry {
  std::string call;  ///< own call, upper case
  ContestPart part = ContestPart::cw;
  int year = 0;
  bool portable = false;
  QsoTime periodStart;  ///< first minute of the contest period
  QsoTime periodEnd;    ///< last minute, included
};

/// The Saturday on which the part begins in year (the first Saturday of
/// June for CW, of September for SSB), at 00:00.
QsoTime contestSaturday(ContestPart part, int year);

/// Settles the entry from the overrides, each of them over what the log
/// says, and sets its contest period. What the log says as a whole comes
/// before what most of its QSOs say, and that before any single QSO, so
/// that one QSO with a wrong clock or mode cannot decide the entry. False
/// when nothing names an own call.
///  - call: the override, else the log's own call, else the sent call of
///    the first QSO that is not malformed; in upper case.
///  - station: the override, else the log's station kind, else portable
///    when the call is (isPortableCall: a "/"-part after the first is P, M,
///    MM or AM), else fixed.
///  - part: the override, else the part that the log's CONTEST names
///    (fieldDayName), else its CATEGORY-MODE (CW for CW, SSB for SSB or
///    PH), each the line of the tag that counts (entryTag), else SSB when
///    more well-formed QSOs are phone than CW, else CW.
///  - year: the override, else the year that most well-formed QSOs have
///    (of two as common the earlier), else this year in UTC, the time the
///    QSOs are logged in.
bool settleEntry(const ContestLog& log, const EntryOverrides& overrides,
                 Entry& entry);

/// The reasons a QSO is flagged, in the order the checks are made.
enum class Flag : uint8_t {
  none,
  malformed,
  outsidePeriod,
  band,
  mode,
  unknownCountry,
  duplicate
};

/// The word of a flag as the output writes it ("outside-period" ...).
const char* flagName(Flag flag);

/// One QSO after the checks: checked[i] of a CheckResult is the QSO
/// log.qsos[i], number i + 1 in log order. A log of 100,000 QSOs holds as
/// many of these, so they are packed into eight bytes.
struct CheckedQso {
  int32_t entity = -1;  ///< the worked station's entity, when known
  Flag flag = Flag::none;
  int8_t band = -1;   ///< index into kBandList, -1 for none
  int8_t points = 0;  ///< 0 when flagged
  uint8_t countryKind : 2 = Country::unknown;  ///< a Country::Kind
  bool european : 1 = false;       ///< the worked station counts as in Europe
  bool portable : 1 = false;       ///< the worked station is portable
  bool newMultiplier : 1 = false;  ///< the first QSO of its entity on its band
  bool exchangeWarning : 1 = false;  ///< received RST or serial out of form

  /// Keeps the worked station's country c.
  void setCountry(const Country& c) {
    entity = c.entity;
    countryKind = c.kind & 3u;  // the three kinds fit in two bits
    european = c.european;
  }
};

static_assert(sizeof(CheckedQso) == 8, "a checked QSO takes eight bytes");
static_assert(Country::known < 4 && Country::maritime < 4 &&
                  Country::unknown < 4,
              "a country's kind fits CheckedQso::countryKind");

/// The points of a QSO that passed every check, by the station kinds of
/// its two sides and where the worked station is: a portable one gives 4
/// in Europe and 6 outside, a fixed one 2 and 3 to a portable entrant and
/// nothing to a fixed one.
int8_t qsoPoints(bool entrantPortable, bool workedPortable, bool european);

/// The hours of a contest period: each part lasts a day.
constexpr int kPeriodHours = 24;

struct BandResult {
  int qsos = 0;  ///< QSOs that passed the checks
  int points = 0;
  int multipliers = 0;
  /// The QSOs that passed, by the hour of the period they fall in (hour 0
  /// begins at its first minute); they sum to qsos.
  std::array<int, kPeriodHours> hours{};
};

/// A duplicate and the QSO it repeats: the first on its band with its call.
struct Repeat {
  uint32_t duplicate;  ///< index of the duplicate in the log
  uint32_t first;      ///< index of the QSO it repeats
};

struct CheckResult {
  const ContestLog* log = nullptr;  ///< the log checked
  Entry entry;
  std::array<BandResult, kBands> bands;  ///< in kBandList's order, 10 m first
  int qsos = 0;
  int points = 0;
  int multipliers = 0;
  int64_t score = 0;
  std::vector<CheckedQso> checked;  ///< every QSO of the log, in log order
  std::vector<Repeat> repeats;      ///< one for each duplicate, by its index

  /// The QSO as logged that checked[i] stands for.
  const LogQso& logged(size_t i) const { return log->qsos[i]; }
};

/// Checks and scores every QSO of log for entry. log must outlive the
/// result.
CheckResult checkLog(const ContestLog& log, const Entry& entry,
                     const CountryTable& countries);
