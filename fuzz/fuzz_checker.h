// What the targets of fdcheck's readers and rules share: a small country
// table, the checks every log read from any input must pass, and the whole
// check with its written Cabrillo read back.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "checker/cabrillo_reader.h"
#include "checker/cabrillo_writer.h"
#include "checker/country_lookup.h"
#include "checker/log.h"
#include "checker/report.h"
#include "checker/rules.h"
#include "checker/sheets.h"
#include "checker/text.h"

namespace fuzz {

/// A few entities with prefixes, exact calls, continent overrides and a
/// WAE-only entity.
inline const CountryTable& checkerCountries() {
  static const CountryTable table = buildCountryTable(scanCtyDat(
      "Fed. Rep. of Germany: 14: 28: EU: 51.00: -10.00: -1.0: DL:\n"
      "    DA,DB,DC,DD,DF,DG,DH,DJ,DK,DL,DM,DO,=N0DL,=DL0XYZ/LH{AF};\n"
      "Aland Islands: 15: 18: EU: 60.13: -20.37: -2.0: OH0:\n"
      "    OF0,OG0,OH0;\n"
      "Finland: 15: 18: EU: 63.78: -27.08: -2.0: OH:\n"
      "    OF,OG,OH;\n"
      "Sicily: 15: 28: EU: 37.50: -14.00: -1.0: *IT9:\n"
      "    IT9,IW9;\n"
      "Italy: 15: 28: EU: 42.82: -12.58: -1.0: I:\n"
      "    I;\n"
      "Asiatic Russia: 17: 30: AS: 55.88: -84.08: -7.0: UA9:\n"
      "    R9,UA9,UA9F(16){EU};\n"
      "European Russia: 16: 29: EU: 53.65: -41.37: -4.0: UA:\n"
      "    R,U;\n"
      "United States: 05: 08: NA: 37.53: 91.67: 5.0: K:\n"
      "    AA,K,N,W;\n"));
  return table;
}

/// Ends the process with the condition that failed and its place.
#define FUZZ_REQUIRE(condition)                                             \
  do {                                                                      \
    if (!(condition)) {                                                     \
      std::fprintf(stderr, "%s:%d: %s does not hold\n", __FILE__, __LINE__, \
                   #condition);                                             \
      std::abort();                                                         \
    }                                                                       \
  } while (0)

/// What holds for every log a reader gives: QSO lines in file order, calls
/// in upper case, a valid date and time on every well-formed QSO, and
/// frequencies that are not negative.
inline void checkReadLog(const ContestLog& log) {
  int line = 0;
  for (const LogQso& q : log.qsos) {
    FUZZ_REQUIRE(q.line >= 1 && q.line >= line);
    line = q.line;
    // Every text reads (the store's places are checked by its own reads).
    for (size_t i = 0; i < kQsoTexts; ++i) {
      FUZZ_REQUIRE(log.text(q, static_cast<QsoText>(i)).size() <= kMaxLogBytes);
    }
    FUZZ_REQUIRE(upperCase(log.text(q, QsoText::call)) ==
                 log.text(q, QsoText::call));
    FUZZ_REQUIRE(upperCase(log.text(q, QsoText::sentCall)) ==
                 log.text(q, QsoText::sentCall));
    if (!q.malformed) FUZZ_REQUIRE(isOneField(log.text(q, QsoText::call)));
    FUZZ_REQUIRE(!q.hasFrequency || q.frequencyHz >= 0);
    if (q.malformed) continue;
    const QsoTime& t = q.time;
    FUZZ_REQUIRE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31);
    FUZZ_REQUIRE(t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
                 t.minute <= 59);
  }
  FUZZ_REQUIRE(upperCase(log.ownCall) == log.ownCall);
  FUZZ_REQUIRE(log.stationKind == StationKind::unstated ||
               log.stationKind == StationKind::portable ||
               log.stationKind == StationKind::fixed);
}

inline CheckResult checked(const ContestLog& log, const EntryOverrides& over) {
  Entry entry;
  FUZZ_REQUIRE(settleEntry(log, over, entry));
  return checkLog(log, entry, fuzz::checkerCountries());
}

// The figures of the result are those of its QSOs.
inline void checkFigures(const CheckResult& r, const ContestLog& log) {
  FUZZ_REQUIRE(r.checked.size() == log.qsos.size());
  std::array<BandResult, kBands> bands{};
  for (size_t i = 0; i < r.checked.size(); ++i) {
    const CheckedQso& q = r.checked[i];
    FUZZ_REQUIRE(&r.logged(i) == &log.qsos[i]);
    if (q.flag != Flag::none) {
      FUZZ_REQUIRE(q.points == 0 && !q.newMultiplier && !q.exchangeWarning);
      continue;
    }
    FUZZ_REQUIRE(q.band >= 0 && q.band < kBands);
    FUZZ_REQUIRE(q.points == 0 || q.points == 2 || q.points == 3 ||
                 q.points == 4 || q.points == 6);
    FUZZ_REQUIRE(q.countryKind != Country::unknown);
    BandResult& b = bands[static_cast<size_t>(q.band)];
    ++b.qsos;
    b.points += q.points;
    b.multipliers += q.newMultiplier;
  }
  int points = 0, multipliers = 0;
  for (int b = 0; b < kBands; ++b) {
    FUZZ_REQUIRE(r.bands[b].qsos == bands[b].qsos);
    FUZZ_REQUIRE(r.bands[b].points == bands[b].points);
    FUZZ_REQUIRE(r.bands[b].multipliers == bands[b].multipliers);
    points += bands[b].points;
    multipliers += bands[b].multipliers;
  }
  FUZZ_REQUIRE(r.points == points && r.multipliers == multipliers);
  FUZZ_REQUIRE(r.score == int64_t{points} * multipliers);
}

// A JSON text holds no raw control character.
inline void checkJson(const std::string& json) {
  FUZZ_REQUIRE(!json.empty() && json.front() == '{' && json.back() == '\n');
  for (size_t i = 0; i + 1 < json.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(json[i]);
    FUZZ_REQUIRE(c >= 0x20 && c != 0x7F);
  }
}

/// Checks and scores log as fdcheck does (with an own call of its own when
/// the log names none) and writes it as text and JSON results, as the
/// sheets and as the Cabrillo entry. The figures must be what the QSOs add
/// up to, and the written Cabrillo read back must give the same checks,
/// band table and score.
inline void checkWholeLog(const ContestLog& log) {
  // fdcheck asks for --call where the log names no own call, and refuses
  // one that is no call before it writes anything: the user then gives it.
  EntryOverrides over;
  Entry settled;
  if (!settleEntry(log, over, settled) || !isCall(settled.call)) {
    over.call = "DL0FUZ";
  }
  CheckResult first = checked(log, over);
  checkFigures(first, log);
  std::vector<HeaderNote> notes =
      headerNotes(log, cabrilloHeader(log, first, {}, "fdcheck"));
  checkJson(resultJson(first, notes));
  resultText(first, notes);
  FUZZ_REQUIRE(entrySheets(first, fuzz::checkerCountries()).size() == 7);

  std::string cabrillo =
      cabrilloText(log, first, cabrilloHeader(log, first, {}, "fdcheck"));
  FUZZ_REQUIRE(isCabrillo(cabrillo));
  ContestLog again = readCabrillo(cabrillo);
  CheckResult second = checked(again, over);
  checkFigures(second, again);
  FUZZ_REQUIRE(second.entry.call == first.entry.call);
  FUZZ_REQUIRE(second.entry.portable == first.entry.portable);
  FUZZ_REQUIRE(second.entry.part == first.entry.part);
  FUZZ_REQUIRE(second.entry.year == first.entry.year);
  // The same QSOs, without the malformed ones, with the same checks.
  size_t k = 0;
  for (const CheckedQso& q : first.checked) {
    if (q.flag == Flag::malformed) continue;
    FUZZ_REQUIRE(k < second.checked.size());
    const CheckedQso& r = second.checked[k++];
    FUZZ_REQUIRE(r.flag == q.flag && r.points == q.points && r.band == q.band);
    FUZZ_REQUIRE(r.newMultiplier == q.newMultiplier);
    FUZZ_REQUIRE(r.exchangeWarning == q.exchangeWarning);
  }
  FUZZ_REQUIRE(k == second.checked.size());
  for (int b = 0; b < kBands; ++b) {
    FUZZ_REQUIRE(second.bands[b].qsos == first.bands[b].qsos);
    FUZZ_REQUIRE(second.bands[b].points == first.bands[b].points);
    FUZZ_REQUIRE(second.bands[b].multipliers == first.bands[b].multipliers);
  }
  FUZZ_REQUIRE(second.score == first.score);
}

}  // namespace fuzz
