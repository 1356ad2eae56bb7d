#include "checker/rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <utility>

#include "checker/adif_reader.h"
#include "checker/cabrillo_reader.h"
#include "platform/virtual_control.h"
#include "tests/checker/checker_support.h"

namespace {

/// Reads text into log, the case's own, and checks it; the result points
/// into log.
CheckResult checkText(ContestLog& log, const std::string& text,
                      EntryOverrides over = {}) {
  // The log is assigned before the check and never again, since the result refers to it; a log
  // local to this function would leave the caller with dangling references.
  log = readCabrillo(text);
  Entry entry;
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in a
  // function that returns a CheckResult.
  EXPECT_TRUE(settleEntry(log, over, entry));
  return checkLog(log, entry, fixtureCountries());
}

// The expected counts lowest band first, as the report lists them.
void expectBands(const CheckResult& r, const std::array<int, 6>& qsos,
                 const std::array<int, 6>& points,
                 const std::array<int, 6>& mults, const std::string& what) {
  // The expected arrays are indexed by k, the results by b: k = 0 is 160 m, and bandFromLowest
  // turns that place into the index that r.bands and kBandList share. Mixing the two would compare
  // one band with the figures of another.
  for (int k = 0; k < kBands; ++k) {
    int b = bandFromLowest(k);
    EXPECT_EQ(r.bands[b].qsos, qsos[k]) << what << " " << kBandList[b].label;
    EXPECT_EQ(r.bands[b].points, points[k])
        << what << " " << kBandList[b].label;
    EXPECT_EQ(r.bands[b].multipliers, mults[k])
        << what << " " << kBandList[b].label;
  }
}

// The two worked examples: a portable entrant scores 2 or 3 for fixed
// stations; a fixed one scores them 0, but they still count as multipliers.
TEST(Rules, WorkedExamples) {
  // The sums can be followed by hand: points 2 + 8 + 9 = 19, multipliers 1 + 1 + 1 = 3, score 19 ×
  // 3 = 57. The multiplication uses the totals over all bands, not a product per band, which would
  // give 2 + 8 + 9 = 19 here.
  ContestLog portableLog;
  CheckResult portable =
      checkText(portableLog, readFile(checkerFixture("worked-portable.log")));
  //                 160 80 40 20 15 10
  expectBands(portable, {0, 1, 3, 2, 0, 0}, {0, 2, 8, 9, 0, 0},
              {0, 1, 1, 1, 0, 0}, "portable");
  EXPECT_EQ(portable.points, 19);
  EXPECT_EQ(portable.multipliers, 3);
  EXPECT_EQ(portable.score, 57);
  EXPECT_TRUE(portable.entry.portable);
  // Seven QSOs are in the log but the bands count only 0 + 1 + 3 + 2 = 6: the third is a
  // duplicate, which keeps its place in checked and adds to no band. The size is asserted because
  // the next line indexes into it.
  ASSERT_EQ(portable.checked.size(), 7u);
  EXPECT_EQ(portable.checked[2].flag, Flag::duplicate);

  ContestLog fixedLog;
  CheckResult fixed =
      checkText(fixedLog, readFile(checkerFixture("worked-fixed.log")));
  expectBands(fixed, {0, 1, 3, 2, 0, 0}, {0, 0, 4, 6, 0, 0}, {0, 1, 1, 1, 0, 0},
              "fixed");
  // The same QSO counts per band as for the portable entrant, but only 4 + 6 = 10 points. The
  // multipliers stay at 3, 80 m giving one for a QSO worth 0 points, so the score is 10 × 3 = 30.
  EXPECT_EQ(fixed.points, 10);
  EXPECT_EQ(fixed.multipliers, 3);
  EXPECT_EQ(fixed.score, 30);
  EXPECT_FALSE(fixed.entry.portable);
}

// Writes one QSO line of ten fields: frequency, mode, date, time, then call, report and serial as
// sent, then the same three as received. The sent side is fixed, so a test that wants another own
// call must set CALLSIGN, which goes before the sent call of a QSO.
std::string qsoLine(const std::string& freq, const std::string& mode,
                    const std::string& date, const std::string& time,
                    const std::string& call, const std::string& rst = "599",
                    const std::string& serial = "001") {
  return "QSO: " + freq + " " + mode + " " + date + " " + time +
         " DK1ABC/P 599 001 " + call + " " + rst + " " + serial + "\n";
}

// Each QSO meets the checks in their order; the first that applies flags
// it, and a flagged QSO leaves nothing behind (a later QSO of the same call
// is no duplicate of it).
TEST(Rules, ChecksInTheirOrder) {
  // Several lines break more than one rule, which is what proves the order: malformed, period,
  // band, mode, country. The 10110 kHz QSO with XX1ABC/MM at 1500 on the second day, for example,
  // is wrong in time and band, and must be flagged for the time. The edges are a minute wide: 1459
  // on the first day is too early, 1500 on the second too late.
  const struct {
    std::string line;
    Flag flag;
    const char* what;
  } cases[] = {
      {"QSO: 7010 CW 2026-06-06 1500 DK1ABC/P 599 001 DL1ABC 599\n",
       Flag::malformed, "nine fields"},
      {qsoLine("7010", "CW", "2026-06-31", "1500", "DL1ABC"), Flag::malformed,
       "no such date"},
      {qsoLine("7010", "CW", "2026-06-06", "1560", "DL1ABC"), Flag::malformed,
       "no such time"},
      {qsoLine("7010", "CW", "2026-06-06", "15:00", "DL1ABC"), Flag::malformed,
       "time with a colon"},
      {qsoLine("7010", "CW", "2026-06-06", "1459", "DL1ABC"),
       Flag::outsidePeriod, "a minute before the start"},
      {qsoLine("7010", "CW", "2026-06-07", "1500", "DL1ABC"),
       Flag::outsidePeriod, "a minute after the end"},
      {qsoLine("10110", "CW", "2026-06-07", "1500", "XX1ABC/MM"),
       Flag::outsidePeriod, "outside period before band"},
      {qsoLine("10110", "PH", "2026-06-06", "1500", "XX1ABC"), Flag::band,
       "30 m, before mode"},
      {qsoLine("7010.5", "CW", "2026-06-06", "1500", "DL1ABC"), Flag::band,
       "no whole kHz"},
      {qsoLine("7", "CW", "2026-06-06", "1500", "DL1ABC"), Flag::band, "7 kHz"},
      {qsoLine("7010", "PH", "2026-06-06", "1500", "XX1ABC"), Flag::mode,
       "phone in the CW part, before country"},
      {qsoLine("7010", "RY", "2026-06-06", "1500", "DL1ABC"), Flag::mode,
       "RTTY"},
      {qsoLine("7010", "CW", "2026-06-06", "1500", "XX1ABC"),
       Flag::unknownCountry, "unknown prefix"},
  };
  // Two CW QSOs of 2026 around the case settle part and year; the last has
  // the case's call, which must pass as the first of its kind.
  for (const auto& c : cases) {
    // The case's line stands between two good ones. Two CW QSOs outvote a single phone one, so a
    // PH case is still judged by the rules of the CW part instead of turning the log into an SSB
    // one.
    std::string text = "START-OF-LOG: 3.0\nCALLSIGN: DK1ABC/P\n" +
                       qsoLine("3550", "CW", "2026-06-06", "1500", "K1XYZ") +
                       c.line;
    text += qsoLine("7010", "CW", "2026-06-06", "1501", "DL1ABC");
    ContestLog log;
    CheckResult r = checkText(log, text);
    // A malformed line keeps its entry in checked, so index 1 is the case and index 2 the QSO
    // after it in every row.
    ASSERT_EQ(r.checked.size(), 3u) << c.what;
    EXPECT_EQ(r.checked[1].flag, c.flag) << c.what;
    EXPECT_EQ(r.checked[1].points, 0) << c.what;
    // Had the flagged QSO been entered among the worked calls, this DL1ABC on 7010 would come out
    // as a duplicate in the rows that have the same call and band.
    EXPECT_EQ(r.checked[2].flag, Flag::none) << c.what;
    EXPECT_EQ(r.qsos, 2) << c.what;
  }
}

// The twelve edge QSOs use a different call each, DL1A to DL12A, so none can be lost as a
// duplicate. With the one in the last minute of the period, 40 m has three QSOs and the other
// bands two. A portable entrant gets 2 points for each fixed German station, hence 4 points on a
// band and 6 on 40 m, with one multiplier on each.
TEST(Rules, PeriodEdgesAndBandEdgesAreIncluded) {
  std::string text = "START-OF-LOG: 3.0\nCALLSIGN: DK1ABC/P\n";
  const char* edges[] = {"1800",  "2000",  "3500",  "3800",  "7000",  "7200",
                         "14000", "14350", "21000", "21450", "28000", "29700"};
  int n = 0;
  for (const char* khz : edges) {
    text += qsoLine(khz, "CW", "2026-06-06", "1500",
                    "DL" + std::to_string(++n) + "A");
  }
  text += qsoLine("7010", "CW", "2026-06-07", "1459", "DL1LAST");
  // One kHz beyond an edge is out. These share a call on purpose or not at no cost: the band check
  // comes before the duplicate check, so the flag is the band's for each.
  for (const char* khz : {"1799", "2001", "3499", "3801", "7201", "29701"}) {
    text += qsoLine(khz, "CW", "2026-06-06", "1500", "DL1OUT");
  }
  ContestLog log;
  CheckResult r = checkText(log, text);
  expectBands(r, {2, 2, 3, 2, 2, 2}, {4, 4, 6, 4, 4, 4}, {1, 1, 1, 1, 1, 1},
              "edges");
  // Indexes 0 to 12 are the twelve edges and the QSO of the last minute; the frequencies beyond
  // the edges begin at 13.
  for (size_t i = 13; i < r.checked.size(); ++i) {
    EXPECT_EQ(r.checked[i].flag, Flag::band) << "QSO " << i + 1;
  }
}

// The period starts on the first Saturday of June at 15:00 for CW and of September at 13:00 for
// SSB. Its end is the last minute that still counts, 23 hours and 59 minutes after the start, not
// the first minute outside. The 2024 rows hold both extremes: a Saturday on the 1st, and a 1st on
// Sunday, which puts the Saturday on the 7th.
TEST(Rules, PeriodOfEachPart) {
  const struct {
    ContestPart part;
    int year;
    QsoTime start;
    QsoTime end;
  } cases[] = {
      {ContestPart::cw, 2026, {2026, 6, 6, 15, 0}, {2026, 6, 7, 14, 59}},
      {ContestPart::ssb, 2026, {2026, 9, 5, 13, 0}, {2026, 9, 6, 12, 59}},
      // June and September 2024 begin on a Saturday and a Sunday.
      {ContestPart::cw, 2024, {2024, 6, 1, 15, 0}, {2024, 6, 2, 14, 59}},
      {ContestPart::ssb, 2024, {2024, 9, 7, 13, 0}, {2024, 9, 8, 12, 59}},
      {ContestPart::cw, 1995, {1995, 6, 3, 15, 0}, {1995, 6, 4, 14, 59}},
  };
  for (const auto& c : cases) {
    ContestLog log;
    // A log without QSOs is enough here, since part and year come from the overrides; the call has
    // to be set because settleEntry fails without one.
    log.ownCall = "DK1ABC";
    EntryOverrides over;
    over.part = c.part;
    over.year = c.year;
    Entry e;
    ASSERT_TRUE(settleEntry(log, over, e));
    std::string what = partWord(c.part) + (" " + std::to_string(c.year));
    auto same = [](const QsoTime& a, const QsoTime& b) {
      return a.year == b.year && a.month == b.month && a.day == b.day &&
             a.hour == b.hour && a.minute == b.minute;
    };
    EXPECT_TRUE(same(e.periodStart, c.start)) << what;
    EXPECT_TRUE(same(e.periodEnd, c.end)) << what;
  }
}

// Each QSO that passed counts in the hour of the period it falls in, hour
// 0 beginning at the period's first minute, across midnight to hour 23 at
// its last; the flagged ones count nowhere.
TEST(Rules, QsosPerContestHour) {
  // The hour is the number of whole hours since the start, whatever the date. For CW, 2359 is 8 h
  // 59 min after 1500 and so in hour 8, 0000 is in hour 9, and 1459 on the next day, after 23 h 59
  // min, in hour 23. For phone the count begins at 1300, so 2300 is in hour 10.
  const struct {
    const char* part;  // the mode of the QSOs, which gives the part
    const char* date;
    const char* time;
    int hour;  // -1: flagged
  } cases[] = {
      {"CW", "2026-06-06", "1500", 0},  {"CW", "2026-06-06", "1559", 0},
      {"CW", "2026-06-06", "1600", 1},  {"CW", "2026-06-06", "2359", 8},
      {"CW", "2026-06-07", "0000", 9},  {"CW", "2026-06-07", "1400", 23},
      {"CW", "2026-06-07", "1459", 23}, {"CW", "2026-06-06", "1459", -1},
      {"CW", "2026-06-07", "1500", -1}, {"PH", "2026-09-05", "1300", 0},
      {"PH", "2026-09-05", "2300", 10}, {"PH", "2026-09-06", "1259", 23},
      {"PH", "2026-09-06", "1300", -1},
  };
  for (const auto& c : cases) {
    std::string what = std::string(c.part) + " " + c.date + " " + c.time;
    // The report has three digits in CW and two on phone, so that the exchange is a regular one in
    // either part.
    std::string rst = c.part == std::string("CW") ? "599" : "59";
    ContestLog log;
    // The QSOs themselves settle part and year, even in the rows that lie outside the period:
    // their mode and year still count, only the check of the time then flags them.
    CheckResult r = checkText(
        log, std::string("START-OF-LOG: 3.0\nCALLSIGN: DK1ABC/P\n") +
                 qsoLine("7010", c.part, c.date, c.time, "DL1ABC", rst) +
                 qsoLine("7010", c.part, c.date, c.time, "DL1ABC", rst));
    std::array<int, kPeriodHours> expected{};
    // The second QSO is a duplicate of the first.
    if (c.hour >= 0) expected[static_cast<size_t>(c.hour)] = 1;
    // All bands are compared, so a QSO counted on a wrong band fails too. In a flagged row
    // expected is all zeros like none, and the band of the first QSO makes no difference.
    for (int b = 0; b < kBands; ++b) {
      std::array<int, kPeriodHours> none{};
      EXPECT_EQ(r.bands[b].hours, b == r.checked[0].band ? expected : none)
          << what << " " << kBandList[b].label;
    }
  }
}

// Points by the worked station's kind and continent and the entrant's kind;
// a maritime station counts as portable outside Europe and gives no
// multiplier.
TEST(Rules, PointsAndMultipliers) {
  // Fixed stations give a portable entrant 2 points in Europe and 3 outside, and a fixed entrant
  // 0; portable stations give 4 and 6 to both. UA9FAB scores 2 as a European station while
  // UA9ABC/P scores 6, so the continent goes by the call and not by the prefix alone. A digit
  // after the slash, as in DL1ABC/5, does not make a station portable, nor does a prefix before
  // it.
  const struct {
    const char* call;
    int portablePoints;
    int fixedPoints;
    bool multiplier;
  } cases[] = {
      {"DL1ABC", 2, 0, true},     {"K1ABC", 3, 0, true},
      {"DL1ABC/P", 4, 4, true},   {"K1ABC/M", 6, 6, true},
      {"DL1ABC/MM", 6, 6, false}, {"DL1ABC/AM", 6, 6, false},
      {"DL1ABC/5", 2, 0, true},   {"DL/PA3ABC", 2, 0, true},
      {"UA9FAB", 2, 0, true},     {"UA9ABC/P", 6, 6, true},
  };
  for (const auto& c : cases) {
    // The call in the header has no portable mark, so the override alone decides the entrant's
    // kind and each worked call is scored once for either.
    for (bool portable : {true, false}) {
      std::string text = "START-OF-LOG: 3.0\nCALLSIGN: DK1ABC\n" +
                         qsoLine("7010", "CW", "2026-06-06", "1500", c.call);
      EntryOverrides over;
      over.station = portable ? StationKind::portable : StationKind::fixed;
      ContestLog log;
      CheckResult r = checkText(log, text, over);
      ASSERT_EQ(r.checked.size(), 1u) << c.call;
      EXPECT_EQ(r.checked[0].flag, Flag::none) << c.call;
      EXPECT_EQ(r.points, portable ? c.portablePoints : c.fixedPoints)
          << c.call << (portable ? " portable" : " fixed");
      // The multiplier is the same for both kinds of entrant, also where the QSO is worth 0
      // points.
      EXPECT_EQ(r.multipliers, c.multiplier ? 1 : 0) << c.call;
    }
  }
}

// A multiplier is an entity on a band, counted at its first QSO there. On 40 m these are Germany,
// Sicily, Italy and Asiatic Russia, 4 in all; 20 m adds Germany anew, for a total of 5.
TEST(Rules, MultipliersAreEntitiesPerBand) {
  std::string text = "START-OF-LOG: 3.0\nCALLSIGN: DK1ABC/P\n";
  // 40 m: Germany twice, Sicily and Italy apart, Asiatic Russia through two
  // aliases, a maritime station; 20 m: Germany again.
  for (const char* call : {"DL1ABC", "DK2ABC/P", "IT9ABC", "I1ABC", "UA9ABC",
                           "UA9FAB", "K1ABC/MM"}) {
    text += qsoLine("7010", "CW", "2026-06-06", "1500", call);
  }
  text += qsoLine("14010", "CW", "2026-06-06", "1600", "DL1ABC");
  ContestLog log;
  CheckResult r = checkText(log, text);
  EXPECT_EQ(r.bands[bandOfName("40")].multipliers, 4);
  EXPECT_EQ(r.bands[bandOfName("20")].multipliers, 1);
  EXPECT_EQ(r.multipliers, 5);
  // In the order of the QSOs: DK2ABC/P repeats Germany, UA9FAB repeats the entity of UA9ABC
  // although it scores as European, and K1ABC/MM has no entity to give. The last one is the first
  // German station on 20 m.
  const bool firsts[] = {true, false, true, true, true, false, false, true};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(r.checked[i].newMultiplier, firsts[i]) << "QSO " << i + 1;
  }
}

// The duplicate check against a plain set of the calls worked on each
// band, over logs of many sizes (the table of worked calls grows with the
// log) whose calls repeat often, with QSOs outside the period among them
// and the dates of the period in turn.
TEST(Rules, DuplicatesAgainstASetOfCallsPerBand) {
  const char* freqs[] = {"1810", "3510", "7010", "14010", "21010", "28010"};
  const char* prefixes[] = {"DL", "OE", "I", "K", "UA9", "OH0"};
  // A date and time of the CW part of 2026, and whether it lies outside.
  const struct {
    const char* date;
    const char* time;
    bool outside;
  } times[] = {{"2026-06-06", "1500", false}, {"2026-06-07", "0830", false},
               {"2026-06-06", "1459", true},  {"2026-06-06", "2359", false},
               {"2026-06-07", "1500", true},  {"2026-06-07", "1459", false}};
  // The sizes 15, 16 and 17 lie on both sides of a power of two, where a table that grows by
  // doubling is likely to change its size; 1 is the smallest log and 3000 has many collisions to
  // get through.
  for (size_t count : {1, 15, 16, 17, 40, 700, 3000}) {
    // The seed is the size of the log, so a failure comes back with the same QSOs on the next run.
    // The product wraps at 32 bits, which is defined for unsigned numbers, and the upper 16 bits
    // are taken because the low bits of such a generator repeat after few steps. The argument n
    // must therefore stay well below 65536.
    uint32_t seed = static_cast<uint32_t>(count);
    auto next = [&seed](size_t n) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<size_t>(seed >> 16) % n;
    };
    // Up to 1001 calls for 3000 QSOs, and a single call for one QSO; the 1 also keeps the modulus
    // in next from being zero.
    size_t pool = count / 3 + 1;  // so that calls repeat
    std::string text = "START-OF-LOG: 3.0\nCALLSIGN: DK1ABC/P\n";
    std::vector<Flag> expected;
    std::set<std::pair<size_t, std::string>> worked;
    for (size_t i = 0; i < count; ++i) {
      size_t n = next(pool);
      // Turns n into a call digit by digit in mixed radix: 6 prefixes, 9 digits (6 × 9 = 54), then
      // two letters (54 × 26 = 1404). For n = 61 this is OE, 1 + 10 % 9 = 2, B and A: OE2BA. Two
      // values of n below the pool's size never give the same call, and since the /P depends on n
      // alone, it cannot make two calls of one.
      std::string call =
          std::string(prefixes[n % 6]) + std::to_string(1 + n / 6 % 9) +
          static_cast<char>('A' + n / 54 % 26) +
          static_cast<char>('A' + n / 1404 % 26) + (n % 7 == 0 ? "/P" : "");
      size_t band = next(6);
      const auto& t = times[next(6)];
      text += qsoLine(freqs[band], "CW", t.date, t.time, call);
      // A QSO outside the period is not entered in the set, so a later one with the same call and
      // band is still expected to be the first.
      if (t.outside) {
        expected.push_back(Flag::outsidePeriod);
      } else {
        // The second member of insert's result is true only if the pair was not there yet, which
        // is the definition of a QSO that is no duplicate.
        bool first = worked.insert({band, call}).second;
        expected.push_back(first ? Flag::none : Flag::duplicate);
      }
    }
    ContestLog log;
    CheckResult r = checkText(log, text);
    ASSERT_EQ(r.checked.size(), count);
    int passed = 0;
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(r.checked[i].flag, expected[i])
          << count << " QSOs, QSO " << i + 1 << " "
          << log.text(r.logged(i), QsoText::call);
      passed += expected[i] == Flag::none;
    }
    EXPECT_EQ(r.qsos, passed) << count;
  }
}

// A regular report has three digits in CW and two in SSB, and a serial has one to four digits in
// both. One digit too many, one too few or a letter gives the warning. The QSO still counts in
// full: 2 points for a fixed German station times one multiplier is 2 in every row.
TEST(Rules, ExchangeWarningsChangeNothing) {
  const struct {
    const char* part;
    const char* rst;
    const char* serial;
    bool warning;
  } cases[] = {
      {"CW", "599", "1", false},    {"CW", "599", "1234", false},
      {"CW", "59", "001", true},    {"CW", "5999", "001", true},
      {"CW", "599", "12345", true}, {"CW", "599", "12A", true},
      {"CW", "59A", "001", true},   {"SSB", "59", "001", false},
      {"SSB", "599", "001", true},  {"SSB", "59", "0001", false},
  };
  for (const auto& c : cases) {
    // The table names the part, while the log line needs the mode PH and a date in September for
    // SSB to be inside the period.
    bool ssb = std::string(c.part) == "SSB";
    std::string text =
        "START-OF-LOG: 3.0\nCALLSIGN: DK1ABC/P\n" +
        qsoLine("7010", ssb ? "PH" : "CW", ssb ? "2026-09-05" : "2026-06-06",
                "1500", "DL1ABC", c.rst, c.serial);
    ContestLog log;
    CheckResult r = checkText(log, text);
    std::string what = std::string(c.part) + " " + c.rst + " " + c.serial;
    ASSERT_EQ(r.checked.size(), 1u) << what;
    EXPECT_EQ(r.checked[0].exchangeWarning, c.warning) << what;
    EXPECT_EQ(r.score, 2) << what;
  }
}

// Own call, station kind, part and year: the command line, else the log.
TEST(Rules, SettlingTheEntry) {
  // Each value has its own order of sources. CATEGORY-STATION goes before the mark on the call, so
  // a fixed station signing /P is fixed, but a value such as ROVER decides nothing and leaves it
  // to the mark. The marks /P, /AM and /MM make the entrant portable, /QRP does not. The call
  // comes out in capitals however the log writes it.
  const struct {
    const char* header;
    const char* firstQso;
    EntryOverrides over;
    const char* call;
    bool portable;
    ContestPart part;
    int year;
  } cases[] = {
      {"CALLSIGN: dk1abc\n",
       "7010 CW 2026-06-06 1500 DK9XX",
       {},
       "DK1ABC",
       false,
       ContestPart::cw,
       2026},
      {"",
       "7010 CW 2026-06-06 1500 DK9XX/p",
       {},
       "DK9XX/P",
       true,
       ContestPart::cw,
       2026},
      {"CALLSIGN: DK1ABC/AM\n",
       "7010 PH 2025-09-06 1500 X",
       {},
       "DK1ABC/AM",
       true,
       ContestPart::ssb,
       2025},
      {"CALLSIGN: DK1ABC/MM\n",
       "7010 SSB 2025-09-06 1500 X",
       {},
       "DK1ABC/MM",
       true,
       ContestPart::ssb,
       2025},
      // Phone as older loggers write it.
      {"CALLSIGN: DK1ABC\n",
       "3700 USB 2026-09-05 1300 X",
       {},
       "DK1ABC",
       false,
       ContestPart::ssb,
       2026},
      {"CALLSIGN: DK1ABC\n",
       "3700 lsb 2026-09-05 1300 X",
       {},
       "DK1ABC",
       false,
       ContestPart::ssb,
       2026},
      // A mark after the portable one: portable as a worked call would be.
      {"CALLSIGN: DK1ABC/P/QRP\n",
       "7010 CW 2026-06-06 1500 X",
       {},
       "DK1ABC/P/QRP",
       true,
       ContestPart::cw,
       2026},
      {"CALLSIGN: DK1ABC/QRP\n",
       "7010 CW 2026-06-06 1500 X",
       {},
       "DK1ABC/QRP",
       false,
       ContestPart::cw,
       2026},
      {"CALLSIGN: DK1ABC/P\nCATEGORY-STATION: fixed\n",
       "7010 CW 2026-06-06 1500 X",
       {},
       "DK1ABC/P",
       false,
       ContestPart::cw,
       2026},
      {"CALLSIGN: DK1ABC/P\nCATEGORY-STATION: ROVER\n",
       "7010 CW 2026-06-06 1500 X",
       {},
       "DK1ABC/P",
       true,
       ContestPart::cw,
       2026},
      {"CALLSIGN: DK1ABC\nCATEGORY-STATION: PORTABLE\n",
       "7010 FM 2026-06-06 1500 X",
       {},
       "DK1ABC",
       true,
       ContestPart::cw,
       2026},
      {"CALLSIGN: DK1ABC\nCATEGORY-STATION: PORTABLE\n",
       "7010 CW 2026-06-06 1500 X",
       {"DL0XX", StationKind::fixed, ContestPart::ssb, 2027},
       "DL0XX",
       false,
       ContestPart::ssb,
       2027},
  };
  for (const auto& c : cases) {
    // The first QSO has a date with a single digit for the day and is malformed. It stands there
    // to be passed over: in the row without CALLSIGN the own call must be DK9XX/P from the second
    // QSO, not DK0BAD.
    std::string text = std::string("START-OF-LOG: 3.0\n") + c.header +
                       "QSO: 7010 CW 2026-06-0 1500 DK0BAD 599 001 DL1ABC "
                       "599 001\n" +
                       "QSO: " + c.firstQso + " 599 001 DL1ABC 599 001\n";
    ContestLog log = readCabrillo(text);
    Entry e;
    ASSERT_TRUE(settleEntry(log, c.over, e)) << c.header << c.firstQso;
    EXPECT_EQ(e.call, c.call) << c.header << c.firstQso;
    EXPECT_EQ(e.portable, c.portable) << c.header << c.firstQso;
    EXPECT_EQ(e.part, c.part) << c.header << c.firstQso;
    EXPECT_EQ(e.year, c.year) << c.header << c.firstQso;
  }
  // Neither a header nor a QSO gives a call here, and that is what makes settleEntry fail.
  ContestLog noCall = readCabrillo("START-OF-LOG: 3.0\nEND-OF-LOG:\n");
  Entry e;
  EXPECT_FALSE(settleEntry(noCall, {}, e));
}

// What the log says as a whole, and then what most of its QSOs say, settles
// the entry: no single QSO with a wrong clock or mode does.
TEST(Rules, SettlingByTheWholeLog) {
  // The part comes from the command line, else from a CONTEST that names this contest and a part,
  // else from a CATEGORY-MODE that names one, else from the mode of most well-formed QSOs, with CW
  // on a tie. The year is the most common one, and on a tie the earlier: the row for it lists 2026
  // first, so taking the first one seen would fail.
  const struct {
    const char* what;
    const char* header;
    std::vector<const char*> qsos;  // frequency, mode, date and time
    EntryOverrides over;
    ContestPart part;
    int year;
  } cases[] = {
      {"one early QSO with a wrong clock",
       "",
       {"7010 CW 2000-01-01 0000", "7010 CW 2026-06-06 1500",
        "7010 CW 2026-06-06 1501"},
       {},
       ContestPart::cw,
       2026},
      {"years as common: the earlier",
       "",
       {"7010 CW 2026-06-06 1500", "7010 CW 2025-06-07 1500"},
       {},
       ContestPart::cw,
       2025},
      {"a CW contest whose first QSO is phone",
       "CONTEST: IARU-FD-R1-DARC-CW\n",
       {"3700 PH 2026-06-06 1500", "3700 PH 2026-06-06 1501"},
       {},
       ContestPart::cw,
       2026},
      {"the contest over the category mode",
       "CONTEST: fd ssb\nCATEGORY-MODE: CW\n",
       {"7010 CW 2026-09-05 1300"},
       {},
       ContestPart::ssb,
       2026},
      {"a contest of no part: the category mode",
       "CONTEST: DARC-FIELDDAY\nCATEGORY-MODE: ssb\n",
       {"7010 CW 2026-09-05 1300"},
       {},
       ContestPart::ssb,
       2026},
      {"another contest: the category mode",
       "CONTEST: CQ-WW-SSB\nCATEGORY-MODE: CW\n",
       {"3700 PH 2026-06-06 1500"},
       {},
       ContestPart::cw,
       2026},
      {"category mode PH",
       "CATEGORY-MODE: PH\n",
       {"7010 CW 2026-09-05 1300"},
       {},
       ContestPart::ssb,
       2026},
      {"category mode MIXED: most QSOs",
       "CATEGORY-MODE: MIXED\n",
       {"7010 CW 2026-09-05 1300", "3700 SSB 2026-09-05 1301",
        "3700 USB 2026-09-05 1302"},
       {},
       ContestPart::ssb,
       2026},
      {"as many phone as CW QSOs: CW",
       "",
       {"3700 PH 2026-06-06 1500", "7010 CW 2026-06-06 1501"},
       {},
       ContestPart::cw,
       2026},
      {"QSOs of other modes count for neither",
       "",
       {"7010 FM 2026-09-05 1300", "7010 FM 2026-09-05 1301",
        "3700 PH 2026-09-05 1302"},
       {},
       ContestPart::ssb,
       2026},
      {"malformed QSOs count for nothing",
       "",
       {"3700 PH 2025-09-06 130", "3700 PH 2025-09-06 130",
        "7010 CW 2026-06-06 1500"},
       {},
       ContestPart::cw,
       2026},
      {"the command line over the header",
       "CONTEST: FD CW\n",
       {"7010 CW 2026-06-06 1500"},
       {"", StationKind::unstated, ContestPart::ssb, 2024},
       ContestPart::ssb,
       2024},
  };
  for (const auto& c : cases) {
    // The call is the same in every row, so that only part and year are left to settle.
    std::string text =
        std::string("START-OF-LOG: 3.0\nCALLSIGN: DK1ABC\n") + c.header;
    for (const char* qso : c.qsos) {
      // Adds the six fields of the exchange to the four of the row. With that the rows whose time
      // is 130 are malformed by their time alone.
      text += std::string("QSO: ") + qso + " DK1ABC 599 001 DL1ABC 599 001\n";
    }
    ContestLog log = readCabrillo(text);
    Entry e;
    ASSERT_TRUE(settleEntry(log, c.over, e)) << c.what;
    EXPECT_EQ(e.part, c.part) << c.what;
    EXPECT_EQ(e.year, c.year) << c.what;
  }
}

// The own call: the log's (CALLSIGN, the first ADIF record's sent call),
// else the sent call of the first QSO that is well-formed.
TEST(Rules, OwnCallOfTheLog) {
  // The last two rows differ in what the first record is. A malformed first record without a sent
  // call is passed over and the next QSO supplies DK2ABC; a well-formed one without a sent call
  // ends the search, though the second record has one, and the log has no own call.
  const struct {
    ContestLog log;
    const char* call;  // "" for none
  } cases[] = {
      {readCabrillo("START-OF-LOG: 3.0\n"
                    "QSO: 7010 CW 2026-06-06 1500 DK0BAD 599 1 B 599\n"
                    "QSO: 7010 CW 2026-06-06 1500 dk1abc 599 1 B 599 1\n"),
       "DK1ABC"},
      {readCabrillo("START-OF-LOG: 3.0\nCALLSIGN: dl0xx\n"
                    "QSO: 7010 CW 2026-06-06 1500 dk1abc 599 1 B 599 1\n"),
       "DL0XX"},
      // The first record's sent call, malformed as the record is.
      {readAdif("<STATION_CALLSIGN:5>DL0XX<EOR>"
                "<CALL:5>K1ABC<QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:3>40M"
                "<OPERATOR:6>dk2abc<EOR>"),
       "DL0XX"},
      // A first record without a sent call: the first well-formed QSO's.
      {readAdif("<CALL:5>K1ABC<EOR>"
                "<CALL:5>K1ABC<QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:3>40M"
                "<OPERATOR:6>dk2abc<EOR>"),
       "DK2ABC"},
      {readAdif("<CALL:5>K1ABC<QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:3>40M"
                "<EOR><CALL:5>K1ABC<QSO_DATE:8>20260606<TIME_ON:4>1501"
                "<BAND:3>40M<OPERATOR:6>dk2abc<EOR>"),
       ""},
  };
  for (const auto& c : cases) {
    Entry e;
    // Settling must succeed in exactly the rows that expect a call, and the call is compared only
    // in those.
    EXPECT_EQ(settleEntry(c.log, {}, e), *c.call != '\0') << c.call;
    if (*c.call != '\0') {
      EXPECT_EQ(e.call, c.call);
    }
  }
}

// A log without a QSO that could be read is checked for this year in UTC,
// also where the local time has reached the next year.
TEST(Rules, YearOfTodayInUtcWithoutQsos) {
  // The two dates lie on either side of New Year, so a year taken from the local date would be
  // 2032. The month 13 makes the only QSO malformed, which leaves the log without a year of its
  // own.
  platform::virt::setDate({1, 1, 2032});
  platform::virt::setUtcDate({31, 12, 2031});
  ContestLog log = readCabrillo(
      "START-OF-LOG: 3.0\nCALLSIGN: DK1ABC\n"
      "QSO: 7010 CW 2026-13-01 1500 DK1ABC 599 001 DL1ABC 599 001\n");
  Entry e;
  ASSERT_TRUE(settleEntry(log, {}, e));
  EXPECT_EQ(e.year, 2031);
  // The day also shows the part: with no QSO to count it is CW, whose period is in June. The first
  // Saturday of September 2031 would be the 6th.
  EXPECT_EQ(e.periodStart.day, 7);  // 2031-06-07 is the first Saturday
  // Takes the dates set above back, so that tests run later in the same process do not get them.
  platform::virt::reset();
}

}  // namespace
