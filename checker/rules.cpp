#include "checker/rules.h"

#include <algorithm>
#include <bit>
#include <map>
#include <string_view>
#include <vector>

#include "checker/entry_header.h"
#include "checker/text.h"
#include "common/calendar.h"
#include "common/conversions.h"
#include "common/parallel.h"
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

int64_t minutesOf(const QsoTime& t) {
  return daysFromCivil(t.year, t.month, t.day) * 1440 + t.hour * 60 + t.minute;
}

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

/// The value of the log's first header line of tag, or nullptr.
const std::string* firstTag(const ContestLog& log, std::string_view tag) {
  for (const HeaderTag& h : log.header) {
    if (h.tag == tag) return &h.value;
  }
  return nullptr;
}

/// The part the log's header names: a Field Day CONTEST of one part, else
/// CATEGORY-MODE.
std::optional<ContestPart> headerPart(const ContestLog& log) {
  if (const std::string* contest = firstTag(log, "CONTEST")) {
    FieldDayName says = fieldDayName(*contest);
    if (says == FieldDayName::cw) return ContestPart::cw;
    if (says == FieldDayName::ssb) return ContestPart::ssb;
  }
  if (const std::string* mode = firstTag(log, "CATEGORY-MODE")) {
    if (auto part = partNamed(trimmed(*mode))) return part;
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
  if (q.portable) return q.european ? 4 : 6;
  if (entrantPortable) return q.european ? 2 : 3;
  return 0;
}

bool exchangeOutOfForm(std::string_view rst, std::string_view serial,
                       ContestPart part) {
  size_t rstDigits = part == ContestPart::cw ? 3 : 2;
  bool rstOk = rst.size() == rstDigits && allDigits(rst);
  bool serialOk = !serial.empty() && serial.size() <= 4 && allDigits(serial);
  return !rstOk || !serialOk;
}

/// The calls worked on one band so far: a table of QSO indexes with open
/// addressing, at most two thirds full. It takes a few bytes per QSO where
/// a set of strings would take dozens. A QSO's slot follows from the hash
/// of its call alone, known beforehand, so that the slots of the QSOs ahead
/// can be fetched before they are needed (lookAhead): the table is too
/// large for the cache, and each lookup would otherwise wait for memory.
class WorkedCalls {
 public:
  /// QSOs looked ahead of the one checked.
  static constexpr size_t kAhead = 32;

  /// log has fewer than 2^32 - 1 QSOs (its store holds at most 2^32
  /// bytes); the table is to remember count of them.
  WorkedCalls(const ContestLog& log, size_t count) : log_(log) {
    slots_.assign(std::max<size_t>(16, count + count / 2 + 1), 0);
    indexBits_ = static_cast<unsigned>(std::bit_width(log.qsos.size()));
    indexMask_ = static_cast<uint32_t>((uint64_t{1} << indexBits_) - 1);
  }

  /// Fetches the slot of a call of that textHash, some QSOs before
  /// firstOnBand.
  void lookAhead(uint64_t hash) { __builtin_prefetch(&slots_[home(hash)]); }

  /// Remembers the QSO of index i, whose call has that textHash, and gives
  /// true, unless an earlier remembered QSO has its call.
  bool firstOnBand(size_t i, uint64_t hash) {
    // The tag, in the bits above the index, tells most other calls apart
    // without a look at their QSOs; the more QSOs, the fewer bits it has.
    uint32_t tag = static_cast<uint32_t>((hash >> 32) << indexBits_);
    size_t size = slots_.size();
    for (size_t at = home(hash);; at = at + 1 == size ? 0 : at + 1) {
      uint32_t slot = slots_[at];
      if (slot == 0) {
        slots_[at] = tag | static_cast<uint32_t>(i + 1);
        return true;
      }
      if ((slot & ~indexMask_) != tag) continue;
      size_t other = (slot & indexMask_) - 1;
      if (log_.text(log_.qsos[other], QsoText::call) ==
          log_.text(log_.qsos[i], QsoText::call)) {
        return false;
      }
    }
  }

 private:
  /// The first slot tried for hash: its low 32 bits scaled to the table.
  size_t home(uint64_t hash) const {
    return static_cast<size_t>(((hash & 0xFFFFFFFFu) * slots_.size()) >> 32);
  }

  const ContestLog& log_;
  /// 0 for none, else the index + 1 of a QSO in the low indexBits_ bits and
  /// its tag in the others.
  std::vector<uint32_t> slots_;
  unsigned indexBits_ = 0;
  uint32_t indexMask_ = 0;
};

/// A QSO that passed the checks of its own, with all that the check of its
/// band for duplicates needs of it: that check reads no other list, as the
/// lists were written on other cores.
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
  std::vector<uint32_t> duplicates;      ///< by index, in log order
  std::vector<uint32_t> newMultipliers;  ///< the first QSO of each entity
};

bool modeFits(QsoMode mode, ContestPart part) {
  return part == ContestPart::cw ? mode == QsoMode::cw : mode == QsoMode::phone;
}

}  // namespace

const char* partWord(ContestPart part) {
  return part == ContestPart::cw ? "CW" : "SSB";
}

std::optional<ContestPart> partNamed(std::string_view word) {
  std::string upper = upperCase(word);
  if (upper == "CW") return ContestPart::cw;
  if (upper == "SSB" || upper == "PH") return ContestPart::ssb;
  return std::nullopt;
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

/// Logs of at least this many QSOs a part are checked in parts at once.
constexpr size_t kLeastPartQsos = 16384;

// Checks the QSOs from first to last - 1 of log, each on its own: its band,
// the flags that no other QSO decides, its country, and, where none of
// them flags it, its points and exchange as if it were no duplicate; those
// go to passed, by band.
void checkEach(const ContestLog& log, const Entry& entry,
               const CountryTable& countries, size_t first, size_t last,
               CheckResult& result, PassedByBand& passed) {
  int64_t start = minutesOf(entry.periodStart);
  int64_t end = minutesOf(entry.periodEnd);
  MinuteClock clock;
  // About as many on each band (more than a sixth, so that a band of a few
  // more grows no list).
  for (auto& band : passed) band.reserve((last - first) / (kBands - 1) + 16);
  for (size_t index = first; index < last; ++index) {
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

// Checks the QSOs of band b that passed, in log order (parts of them in
// passed, one per part of the log), for duplicates, and counts the others.
BandFound checkBand(const ContestLog& log,
                    const std::vector<PassedByBand>& passed, size_t b,
                    size_t entities) {
  // The QSOs one after the other, across the parts' lists.
  struct Cursor {
    const std::vector<PassedByBand>& parts;
    size_t b;
    size_t part = 0, at = 0;
    const Passed* next() {
      while (part < parts.size() && at == parts[part][b].size()) {
        ++part;
        at = 0;
      }
      return part < parts.size() ? &parts[part][b][at++] : nullptr;
    }
  };
  size_t count = 0;
  for (const PassedByBand& part : passed) count += part[b].size();
  BandFound found;
  WorkedCalls worked(log, count);
  std::vector<bool> counted(entities);  // the entities of the band so far
  Cursor ahead{passed, b}, qsos{passed, b};
  for (size_t j = 0; j < WorkedCalls::kAhead; ++j) {
    if (const Passed* p = ahead.next()) worked.lookAhead(p->hash);
  }
  while (const Passed* p = qsos.next()) {
    if (const Passed* later = ahead.next()) worked.lookAhead(later->hash);
    if (!worked.firstOnBand(p->index, p->hash)) {
      found.duplicates.push_back(p->index);
      continue;
    }
    BandResult& band = found.result;
    ++band.qsos;
    ++band.hours[p->hour];
    band.points += p->points;
    if (p->entity >= 0 && !counted[static_cast<size_t>(p->entity)]) {
      counted[static_cast<size_t>(p->entity)] = true;
      found.newMultipliers.push_back(p->index);
      ++band.multipliers;
    }
  }
  return found;
}

}  // namespace

CheckResult checkLog(const ContestLog& log, const Entry& entry,
                     const CountryTable& countries) {
  return checkLogInParts(log, entry, countries,
                         partsFor(log.qsos.size(), kLeastPartQsos));
}

CheckResult checkLogInParts(const ContestLog& log, const Entry& entry,
                            const CountryTable& countries, size_t partCount) {
  CheckResult result;
  result.log = &log;
  result.entry = entry;
  size_t qsoCount = log.qsos.size();
  size_t parts =
      std::clamp<size_t>(partCount, 1, std::max<size_t>(1, qsoCount));
  resizeInParts(result.checked, qsoCount, parts);
  std::vector<PassedByBand> passed(parts);
  runParts(parts, [&](size_t part) {
    checkEach(log, entry, countries, qsoCount * part / parts,
              qsoCount * (part + 1) / parts, result, passed[part]);
  });

  // Then, band by band, in log order: duplicates, and what the QSOs that
  // passed count. The bands are parts of their own; they write no checked
  // QSO, whose cache lines the bands share, but give what they found.
  std::array<BandFound, kBands> found;
  size_t bandParts = std::min<size_t>(parts, kBands);
  runParts(bandParts, [&](size_t part) {
    for (size_t b = part; b < kBands; b += bandParts) {
      found[b] = checkBand(log, passed, b, countries.cty.entities.size());
    }
  });
  for (size_t b = 0; b < kBands; ++b) {
    result.bands[b] = found[b].result;
    for (uint32_t index : found[b].duplicates) {
      // A duplicate counts nothing.
      CheckedQso& q = result.checked[index];
      q.flag = Flag::duplicate;
      q.portable = false;
      q.points = 0;
      q.exchangeWarning = false;
    }
    for (uint32_t index : found[b].newMultipliers) {
      result.checked[index].newMultiplier = true;
    }
  }
  for (const BandResult& band : result.bands) {
    result.qsos += band.qsos;
    result.points += band.points;
    result.multipliers += band.multipliers;
  }
  result.score = int64_t{result.points} * result.multipliers;
  return result;
}
