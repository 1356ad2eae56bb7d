#include "checker/rules.h"

#include <algorithm>
#include <bit>
#include <map>
#include <string_view>
#include <vector>

#include "checker/entry_tags.h"
#include "checker/text.h"
#include "common/calendar.h"
#include "common/conversions.h"
#include "common/hash_table.h"
#include "platform/platform.h"

namespace {

/// Month of each part, and the hour of its start on the Saturday; it ends
/// a minute before that hour on the Sunday.
struct PartRule {
  int month;
  int startHour;
};
constexpr PartRule kCwRule = {6, 15};
constexpr PartRule kSsbRule = {9, 13};

struct FlagName {
  Flag flag;
  const char* name;
};
constexpr FlagName kFlagNames[] = {
    {Flag::none, ""},
    {Flag::malformed, "malformed"},
    {Flag::outsidePeriod, "outside-period"},
    {Flag::band, "band"},
    {Flag::mode, "mode"},
    {Flag::unknownCountry, "unknown-country"},
    {Flag::duplicate, "duplicate"},
};

/// minutesOf for the QSOs in log order: consecutive QSOs mostly share a
/// date, whose day is then not counted again.
class MinuteClock {
 public:
  int64_t minutesOf(const QsoTime& t) {
    if (t.day != date_.day || t.month != date_.month || t.year != date_.year) {
      date_ = t;
      dateMinutes_ = daysFromCivil(t.year, t.month, t.day) * 1440;
    }
    return dateMinutes_ + t.hour * 60 + t.minute;
  }

 private:
  /// The date dateMinutes_ stands for (its time unused); none at first,
  /// as no QSO has a day 0.
  QsoTime date_;
  int64_t dateMinutes_ = 0;
};

const LogQso* firstWellFormed(const ContestLog& log) {
  for (const LogQso& qso : log.qsos) {
    if (!qso.malformed) return &qso;
  }
  return nullptr;
}

/// The part the log's header names: the Field Day CONTEST that counts when
/// it names a part, else the CATEGORY-MODE that counts (entryTag).
std::optional<ContestPart> headerPart(const ContestLog& log) {
  if (const HeaderTag* contest = entryTag(log.header, "CONTEST")) {
    FieldDayName says = fieldDayName(contest->value);
    if (says == FieldDayName::cw) return ContestPart::cw;
    if (says == FieldDayName::ssb) return ContestPart::ssb;
  }
  if (const HeaderTag* mode = entryTag(log.header, "CATEGORY-MODE")) {
    if (auto part = partNamed(trimmed(mode->value))) return part;
  }
  return std::nullopt;
}

/// The part of the mode most well-formed QSOs have; CW for a tie.
ContestPart mostQsosPart(const ContestLog& log) {
  size_t cw = 0, phone = 0;
  for (const LogQso& qso : log.qsos) {
    if (qso.malformed) continue;
    cw += qso.mode == QsoMode::cw;
    phone += qso.mode == QsoMode::phone;
  }
  return phone > cw ? ContestPart::ssb : ContestPart::cw;
}

/// The year most well-formed QSOs have, the earlier of two as common; none
/// for a log without a well-formed QSO.
std::optional<int> mostQsosYear(const ContestLog& log) {
  // QSOs of one year come in runs: a run is counted into the map at once.
  std::map<int, size_t> years;
  int runYear = 0;
  size_t run = 0;
  for (const LogQso& qso : log.qsos) {
    if (qso.malformed) continue;
    if (qso.time.year != runYear) {
      if (run > 0) years[runYear] += run;
      runYear = qso.time.year;
      run = 0;
    }
    ++run;
  }
  if (run > 0) years[runYear] += run;
  std::optional<int> year;
  size_t most = 0;
  for (const auto& [y, count] : years) {  // ascending: a tie keeps the first
    if (count > most) {
      year = y;
      most = count;
    }
  }
  return year;
}

const PartRule& ruleOf(ContestPart part) {
  return part == ContestPart::cw ? kCwRule : kSsbRule;
}

void setPeriod(Entry& entry) {
  const PartRule& rule = ruleOf(entry.part);
  QsoTime saturday = contestSaturday(entry.part, entry.year);
  entry.periodStart = saturday;
  entry.periodStart.hour = static_cast<int8_t>(rule.startHour);
  entry.periodEnd = saturday;
  entry.periodEnd.day += 1;  // the first Saturday is the 7th at the latest
  entry.periodEnd.hour = static_cast<int8_t>(rule.startHour - 1);
  entry.periodEnd.minute = 59;
}

// The points of a QSO that passed every check.
int8_t pointsOf(bool entrantPortable, const CheckedQso& q) {
  return qsoPoints(entrantPortable, q.portable, q.european);
}

bool exchangeOutOfForm(std::string_view rst, std::string_view serial,
                       ContestPart part) {
  size_t rstDigits = part == ContestPart::cw ? 3 : 2;
  bool rstOk = rst.size() == rstDigits && allDigits(rst);
  bool serialOk = !serial.empty() && serial.size() <= 4 && allDigits(serial);
  return !rstOk || !serialOk;
}

/// The calls worked on one band so far, as the indexes of their first
/// QSOs in the one hash table: a few bytes per QSO where a set of strings
/// would take dozens.
class WorkedCalls {
 public:
  /// The table is to remember count of the log's QSOs.
  WorkedCalls(const ContestLog& log, size_t count)
      : log_(log), table_(count, log.qsos.size()) {}

  /// Remembers the QSO of index i, whose call has that textHash, and gives
  /// i, unless an earlier remembered QSO has its call: then that one's index.
  uint32_t firstOnBand(size_t i, uint64_t hash) {
    std::string_view call = log_.text(log_.qsos[i], QsoText::call);
    auto index = static_cast<uint32_t>(i);
    return table_.findOrAdd(hash, index, [this, call](uint32_t other) {
      return log_.text(log_.qsos[other], QsoText::call) == call;
    });
  }

 private:
  const ContestLog& log_;
  HashTable table_;
};

/// A QSO that passed the checks of its own, with all that the check of its
/// band for duplicates needs of it, so that the check reads no other list.
struct Passed {
  uint64_t hash;   ///< textHash of its call
  uint32_t index;  ///< in the log
  int32_t entity;  ///< when known, else -1
  uint8_t hour;    ///< of the period
  int8_t points;   ///< unless it is a duplicate
};

/// The QSOs of each band that passed the checks of their own, in log order.
using PassedByBand = std::array<std::vector<Passed>, kBands>;

/// What the check of a band for duplicates finds.
struct BandFound {
  BandResult result;
  std::vector<Repeat> duplicates;        ///< by index, in log order
  std::vector<uint32_t> newMultipliers;  ///< the first QSO of each entity
};

bool modeFits(QsoMode mode, ContestPart part) {
  return part == ContestPart::cw ? mode == QsoMode::cw : mode == QsoMode::phone;
}

}  // namespace

std::optional<ContestPart> partNamed(std::string_view word) {
  std::string upper = upperCase(word);
  if (upper == "CW") return ContestPart::cw;
  if (upper == "SSB" || upper == "PH") return ContestPart::ssb;
  return std::nullopt;
}

int8_t qsoPoints(bool entrantPortable, bool workedPortable, bool european) {
  if (workedPortable) return european ? 4 : 6;
  if (entrantPortable) return european ? 2 : 3;
  return 0;
}

const char* stationWord(StationKind kind) {
  return kind == StationKind::portable ? "portable"
         : kind == StationKind::fixed  ? "fixed"
                                       : "";
}

QsoTime contestSaturday(ContestPart part, int year) {
  int month = ruleOf(part).month;
  QsoTime saturday;
  saturday.year = static_cast<int16_t>(year);
  saturday.month = static_cast<int8_t>(month);
  saturday.day = static_cast<int8_t>(firstSaturday(year, month));
  return saturday;
}

const char* flagName(Flag flag) {
  for (const FlagName& f : kFlagNames) {
    if (f.flag == flag) return f.name;
  }
  return "";
}

bool settleEntry(const ContestLog& log, const EntryOverrides& overrides,
                 Entry& entry) {
  std::string_view call = overrides.call;
  if (call.empty()) call = log.ownCall;
  if (call.empty()) {
    const LogQso* first = firstWellFormed(log);
    if (first != nullptr) call = log.text(*first, QsoText::sentCall);
  }
  entry.call = upperCase(call);
  if (entry.call.empty()) return false;

  StationKind station = overrides.station != StationKind::unstated
                            ? overrides.station
                            : log.stationKind;
  entry.portable = station == StationKind::unstated
                       ? isPortableCall(entry.call)
                       : station == StationKind::portable;

  if (overrides.part) {
    entry.part = *overrides.part;
  } else if (std::optional<ContestPart> part = headerPart(log)) {
    entry.part = *part;
  } else {
    entry.part = mostQsosPart(log);
  }
  entry.year = overrides.year != 0
                   ? overrides.year
                   : mostQsosYear(log).value_or(platform::utcDate().year);
  setPeriod(entry);
  return true;
}

namespace {

// Checks each QSO of log on its own: its band, the flags that no other QSO
// decides, its country, and, where none of them flags it, its points and
// exchange as if it were no duplicate; those go to passed, by band.
void checkEach(const ContestLog& log, const Entry& entry,
               const CountryTable& countries, CheckResult& result,
               PassedByBand& passed) {
  int64_t start = minutesOf(entry.periodStart);
  int64_t end = minutesOf(entry.periodEnd);
  MinuteClock clock;
  // About as many on each band (more than a sixth, so that a band of a few
  // more grows no list).
  for (auto& band : passed) band.reserve(log.qsos.size() / (kBands - 1) + 16);
  for (size_t index = 0; index < log.qsos.size(); ++index) {
    const LogQso& qso = log.qsos[index];
    CheckedQso& q = result.checked[index];
    q.band = qso.hasFrequency
                 ? static_cast<int8_t>(bandOfFrequency(qso.frequencyHz))
                 : int8_t{-1};
    if (qso.malformed) {
      q.flag = Flag::malformed;
      continue;
    }
    std::string_view call = log.text(qso, QsoText::call);
    int64_t at = clock.minutesOf(qso.time);
    if (at < start || at > end) {
      q.flag = Flag::outsidePeriod;
    } else if (q.band < 0) {
      q.flag = Flag::band;
    } else if (!modeFits(qso.mode, entry.part)) {
      q.flag = Flag::mode;
    } else {
      q.setCountry(countryOf(countries, call));
      if (q.countryKind == Country::unknown) q.flag = Flag::unknownCountry;
    }
    if (q.flag != Flag::none) continue;
    q.portable = isPortableCall(call);
    q.points = pointsOf(entry.portable, q);
    q.exchangeWarning =
        exchangeOutOfForm(log.text(qso, QsoText::rcvdRst),
                          log.text(qso, QsoText::rcvdSerial), entry.part);
    passed[static_cast<size_t>(q.band)].push_back(
        {textHash(call), static_cast<uint32_t>(index),
         q.countryKind == Country::known ? q.entity : -1,
         static_cast<uint8_t>((at - start) / 60), q.points});
  }
}

// Checks the QSOs of a band that passed, in log order, for duplicates, and
// counts the others.
BandFound checkBand(const ContestLog& log, const std::vector<Passed>& passed,
                    size_t entities) {
  BandFound found;
  WorkedCalls worked(log, passed.size());
  std::vector<bool> counted(entities);  // the entities of the band so far
  for (size_t i = 0; i < passed.size(); ++i) {
    const Passed& p = passed[i];
    if (uint32_t first = worked.firstOnBand(p.index, p.hash);
        first != p.index) {
      found.duplicates.push_back({p.index, first});
      continue;
    }
    BandResult& band = found.result;
    ++band.qsos;
    ++band.hours[p.hour];
    band.points += p.points;
    if (p.entity >= 0 && !counted[static_cast<size_t>(p.entity)]) {
      counted[static_cast<size_t>(p.entity)] = true;
      found.newMultipliers.push_back(p.index);
      ++band.multipliers;
    }
  }
  return found;
}

}  // namespace

CheckResult checkLog(const ContestLog& log, const Entry& entry,
                     const CountryTable& countries) {
  CheckResult result;
  result.log = &log;
  result.entry = entry;
  result.checked.resize(log.qsos.size());
  PassedByBand passed;
  checkEach(log, entry, countries, result, passed);

  // Then, band by band, in log order: duplicates, and what the QSOs that
  // passed count.
  for (size_t b = 0; b < kBands; ++b) {
    BandFound found = checkBand(log, passed[b], countries.cty.entities.size());
    result.bands[b] = found.result;
    for (const Repeat& repeat : found.duplicates) {
      // A duplicate counts nothing.
      CheckedQso& q = result.checked[repeat.duplicate];
      q.flag = Flag::duplicate;
      q.portable = false;
      q.points = 0;
      q.exchangeWarning = false;
    }
    result.repeats.insert(result.repeats.end(), found.duplicates.begin(),
                          found.duplicates.end());
    for (uint32_t index : found.newMultipliers) {
      result.checked[index].newMultiplier = true;
    }
  }
  std::sort(result.repeats.begin(), result.repeats.end(),
            [](const Repeat& a, const Repeat& b) {
              return a.duplicate < b.duplicate;
            });
  for (const BandResult& band : result.bands) {
    result.qsos += band.qsos;
    result.points += band.points;
    result.multipliers += band.multipliers;
  }
  result.score = int64_t{result.points} * result.multipliers;
  return result;
}
