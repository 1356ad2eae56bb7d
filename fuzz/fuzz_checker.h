// What the targets of fdcheck's readers and rules share: a small country
// table and the checks every log read from any input must pass.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "checker/country_lookup.h"
#include "checker/log.h"

namespace fuzz {

/// A few entities with prefixes, exact calls, continent overrides and a
/// WAE-only entity.
inline const CountryTable& checkerCountries() {
  static const CountryTable table = buildCountryTable(readCtyDat(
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
    for (TextRef ref :
         {q.frequencyText, q.modeText, q.sentCall, q.sentRst, q.sentSerial,
          q.call, q.rcvdRst, q.rcvdSerial, q.transmitter}) {
      FUZZ_REQUIRE(ref.at <= log.store.size() &&
                   ref.size <= log.store.size() - ref.at);
    }
    FUZZ_REQUIRE(upperCase(log.text(q.call)) == log.text(q.call));
    FUZZ_REQUIRE(upperCase(log.text(q.sentCall)) == log.text(q.sentCall));
    if (!q.malformed) FUZZ_REQUIRE(isOneField(log.text(q.call)));
    FUZZ_REQUIRE(!q.hasFrequency || q.frequencyHz >= 0);
    if (q.malformed) continue;
    const QsoTime& t = q.time;
    FUZZ_REQUIRE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31);
    FUZZ_REQUIRE(t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
                 t.minute <= 59);
  }
  FUZZ_REQUIRE(upperCase(log.ownCall) == log.ownCall);
  FUZZ_REQUIRE(log.stationKind.empty() || log.stationKind == "portable" ||
               log.stationKind == "fixed");
}

}  // namespace fuzz
