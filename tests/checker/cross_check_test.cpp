// The cross-check on small contests written here, one for each verdict and
// each edge: the verdict of each QSO, the other side it names, and the
// scores as the rules make them.
#include "checker/cross_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/entry_header.h"
#include "checker/fdcheck.h"
#include "tests/checker/checker_support.h"

namespace {

/// A QSO of a log: kHz, the time (a day's HHMM: 1500 and later on the
/// Saturday, earlier on the Sunday), the call and the serials as logged.
struct Q {
  // The first value of a row, printed into the QSO line as it stands; two logs of the same contact
  // may differ here, as 7010 and 7012 do in the first case, and still match, while 7010 against
  // 3550 is another band.
  int khz;
  // A plain number, so a Sunday time is written without leading zeros: 900 is printed as 0900 on
  // 2026-06-07, whereas 1500 falls on 2026-06-06.
  int time;
  const char* call;
  // The serials are text so that a case can choose their leading zeros: "2" sent and "0002"
  // received have to agree.
  const char* sent;
  const char* rcvd;
};

/// A log of the CW part of 2026: its own call (portable when it ends in
/// /P) and its QSOs.
struct TestLog {
  const char* call;
  // May be empty: the station then still counts as an entry, but holds none of the QSOs others
  // claim with it.
  std::vector<Q> qsos;
};

std::string cabrilloOf(const TestLog& log) {
  std::string call = log.call;
  // The category follows from the last two characters alone, so header and call can't contradict
  // each other. A call such as DL1AA/P/QRP would be written as FIXED.
  bool portable = call.ends_with("/P");
  std::string text = "START-OF-LOG: 3.0\nCONTEST: IARU-FD-R1-DARC-CW\n";
  text += "CALLSIGN: " + call + "\n";
  text += std::string("CATEGORY-STATION: ") +
          (portable ? "PORTABLE" : "FIXED") + "\n";
  for (const Q& q : log.qsos) {
    // Ample for a row of the short calls used here; snprintf would cut a longer one rather than
    // write past the end.
    char line[160];
    std::snprintf(line, sizeof line,
                  "QSO: %5d CW 2026-06-%02d %04d %-10s 599 %-4s %-10s 599 %s\n",
                  q.khz, q.time >= 1500 ? 6 : 7, q.time, log.call, q.sent,
                  q.call, q.rcvd);
    text += line;
  }
  return text + "END-OF-LOG:\n";
}

/// The first QSO line of each log (the four header lines before it).
constexpr int kFirstLine = 5;

// Takes each log through reading, tags, settling the entry and checkLog, in that order, since each
// step works on what the one before it left. The entries keep the order of the logs, and the tests
// rely on that: an index into the logs is also the index into the entries and into the checks.
// EXPECT is used because ASSERT can't stand in a function that returns a value.
std::vector<CrossEntry> entriesOf(const std::vector<TestLog>& logs) {
  std::vector<CrossEntry> entries;
  for (const TestLog& log : logs) {
    CrossEntry e;
    e.file = std::string(log.call) + ".log";
    // The log lives on the heap, so it stays at its address when the entry is moved or the vector
    // grows.
    e.log = std::make_unique<ContestLog>();
    EXPECT_TRUE(readLogBytes(viewOfText(cabrilloOf(log)), *e.log));
    // No tags and, below, no overrides: what the entry says comes from the log's own header.
    takeEntryTags({}, *e.log);
    Entry entry;
    EXPECT_TRUE(settleEntry(*e.log, EntryOverrides{}, entry));
    e.result = checkLog(*e.log, entry, fixtureCountries());
    // Moved because the entry owns its log through a unique_ptr, which can't be copied.
    entries.push_back(std::move(e));
  }
  return entries;
}

/// What one QSO is to come out as: the QSO qso of log log, its verdict,
/// the other side's call ("" for none) and line (0 for none), its points.
struct Expected {
  // Index into the case's logs, from 0.
  size_t log;
  // Index into that log's QSOs, also from 0; the failure message adds one to it.
  uint32_t qso;
  Verdict verdict;
  const char* otherCall;
  // The line in the other station's file, not in this one. A nil names the other call yet has 0
  // here, because that log has no QSO to point at.
  int otherLine;
  // What the QSO is worth after the cross-check: in these cases 4 for a portable station, 2 for a
  // fixed one, 0 when struck.
  int points;
};

/// An entry's score, where a case checks it; log -1 where it does not.
struct Score {
  int log = -1;
  int points = 0;
  int multipliers = 0;
  // In minutes, negative for a clock that runs late: -12 for one 12 minutes behind the others.
  int clockOffset = 0;
};

struct Case {
  const char* name;
  std::vector<TestLog> logs;
  // The window in minutes, then the penalty; {} takes the defaults, under which six minutes apart
  // is already too far.
  CrossOptions options;
  std::vector<Expected> qsos;
  // Empty by default, so a case that only looks at verdicts can leave it out.
  std::vector<Score> scores = {};
};

// The table the verdict test walks. It is built on the first call and lives to the end of the
// program, so the reference stays valid.
const std::vector<Case>& cases() {
  using V = Verdict;
  // Two cases worth tracing. In the late clock case DL4DD/P differs from its partners by 12, 13
  // and 12 minutes, all beyond the window, so its QSOs are confirmed only once its clock is
  // shifted; 4 + 4 + 2 gives its 10 points. In the flagged case DL2BB/P received 002, which only
  // the flagged second QSO sent; it is therefore held against the first, which sent 001, and comes
  // out as a bad exchange.
  static const std::vector<Case> all = {
      {"both sides hold it: confirmed both ways",
       {{"DL1AA/P", {{7010, 1500, "DL2BB/P", "001", "001"}}},
        {"DL2BB/P", {{7012, 1501, "DL1AA/P", "001", "001"}}},
        {"DL3CC", {{7020, 1600, "DL1AA/P", "001", "002"}}}},
       {},
       {{0, 0, V::confirmed, "DL2BB/P", 5, 4},
        {1, 0, V::confirmed, "DL1AA/P", 5, 4},
        {2, 0, V::nil, "DL1AA/P", 0, 0}}},
      {"the suffixes make no other station, a prefix does",
       {{"DL1AA/P",
         {{7010, 1500, "DL3CC/QRP", "001", "001"},
          {3550, 1600, "OE/DL3CC", "002", "002"}}},
        {"DL3CC",
         {{7010, 1500, "DL1AA/P", "001", "001"},
          {3550, 1600, "DL1AA/P", "002", "002"}}},
        {"DL2BB/P", {{14010, 1700, "DL1AA/P", "001", "003"}}}},
       {},
       {{0, 0, V::confirmed, "DL3CC", 5, 2},
        {0, 1, V::unique, "", 0, 2},
        {1, 0, V::confirmed, "DL1AA/P", 5, 4},
        {1, 1, V::nil, "DL1AA/P", 0, 0}}},
      {"logged portable, a fixed entry: the fixed station's points",
       {{"DL1AA/P", {{7010, 1500, "DL3CC/P", "001", "001"}}},
        {"DL3CC", {{7010, 1500, "DL1AA/P", "001", "001"}}},
        {"DL2BB/P", {}}},
       {},
       {{0, 0, V::portableMismatch, "DL3CC", 5, 2},
        {1, 0, V::confirmed, "DL1AA/P", 5, 4}}},
      {"logged fixed, a portable entry: the portable station's points",
       {{"DL3CC", {{7010, 1500, "DL2BB", "001", "001"}}},
        {"DL2BB/P", {{7010, 1500, "DL3CC", "001", "001"}}},
        {"DL1AA/P", {}}},
       {},
       {{0, 0, V::portableMismatch, "DL2BB/P", 5, 4},
        {1, 0, V::confirmed, "DL3CC", 5, 2}}},
      {"a serial copied wrong strikes that side only; leading zeros aside",
       {{"DL1AA/P",
         {{7010, 1500, "DL2BB/P", "001", "007"},
          {3550, 1600, "DL2BB/P", "2", "4"}}},
        {"DL2BB/P",
         {{7010, 1500, "DL1AA/P", "003", "001"},
          {3550, 1600, "DL1AA/P", "004", "0002"}}},
        {"DL3CC", {}}},
       {},
       {{0, 0, V::badExchange, "DL2BB/P", 5, 0},
        {0, 1, V::confirmed, "DL2BB/P", 6, 4},
        {1, 0, V::confirmed, "DL1AA/P", 5, 4},
        {1, 1, V::confirmed, "DL1AA/P", 6, 4}}},
      {"a call one step off, held by that station's entry: busted",
       {{"DL1AA/P",
         {{7010, 1510, "DL2BC/P", "002", "005"},
          {3550, 1600, "DL3DC", "003", "007"},
          {14010, 1700, "DL4DD/P", "004", "002"}}},
        {"DL2BB/P", {{7010, 1510, "DL1AA/P", "005", "002"}}},
        {"DL3CD", {{3550, 1601, "DL1AA/P", "007", "003"}}},
        // Its own entry lacks the QSO, yet its neighbour holds it.
        {"DL4DD/P", {{7010, 1800, "DL2BB/P", "001", "001"}}},
        {"DL4DE/P", {{14010, 1700, "DL1AA/P", "002", "004"}}}},
       {},
       {{0, 0, V::bustedCall, "DL2BB/P", 5, 0},
        {0, 1, V::bustedCall, "DL3CD", 5, 0},
        {0, 2, V::bustedCall, "DL4DE/P", 5, 0},
        {1, 0, V::confirmed, "DL1AA/P", 5, 4},
        {2, 0, V::confirmed, "DL1AA/P", 6, 4},
        {4, 0, V::confirmed, "DL1AA/P", 7, 4}}},
      {"a call one step off whose serials disagree is no busted call",
       {{"DL1AA/P", {{7010, 1510, "DL2BC/P", "002", "006"}}},
        {"DL2BB/P", {{7010, 1510, "DL1AA/P", "005", "002"}}},
        {"DL3CC", {}}},
       {},
       {{0, 0, V::unique, "", 0, 4}, {1, 0, V::nil, "DL1AA/P", 0, 0}}},
      {"the other log holds it on another band: both struck",
       {{"DL1AA/P", {{7010, 1520, "DL2BB/P", "001", "001"}}},
        {"DL2BB/P", {{3550, 1521, "DL1AA/P", "001", "001"}}},
        {"DL3CC", {}}},
       {},
       {{0, 0, V::bandMismatch, "DL2BB/P", 5, 0},
        {1, 0, V::bandMismatch, "DL1AA/P", 5, 0}}},
      {"no entry: one log of the call is unique, two confirm it",
       {{"DL1AA/P",
         {{7010, 1500, "OE9ZZ", "001", "001"},
          {7010, 1600, "OE1XX", "002", "011"}}},
        {"DL2BB/P", {{3550, 1700, "OE1XX", "001", "012"}}},
        {"DL3CC", {}}},
       {},
       {{0, 0, V::unique, "", 0, 2},
        {0, 1, V::confirmed, "", 0, 2},
        {1, 0, V::confirmed, "", 0, 2}}},
      {"one log of the call on two bands: unique on both",
       {{"DL1AA/P",
         {{7010, 1500, "OE9ZZ", "001", "001"},
          {3550, 1600, "OE9ZZ", "002", "002"}}},
        {"DL2BB/P", {}},
        {"DL3CC", {}}},
       {},
       {{0, 0, V::unique, "", 0, 2}, {0, 1, V::unique, "", 0, 2}}},
      {"six minutes apart: beyond the window of five",
       {{"DL1AA/P", {{7010, 1500, "DL2BB/P", "001", "001"}}},
        {"DL2BB/P", {{7010, 1506, "DL1AA/P", "001", "001"}}},
        {"DL3CC", {}}},
       {},
       {{0, 0, V::nil, "DL2BB/P", 0, 0}, {1, 0, V::nil, "DL1AA/P", 0, 0}}},
      {"six minutes apart: within a window of six",
       {{"DL1AA/P", {{7010, 1500, "DL2BB/P", "001", "001"}}},
        {"DL2BB/P", {{7010, 1506, "DL1AA/P", "001", "001"}}},
        {"DL3CC", {}}},
       {6, 0},
       {{0, 0, V::confirmed, "DL2BB/P", 5, 4},
        {1, 0, V::confirmed, "DL1AA/P", 5, 4}}},
      {"a clock 12 minutes late is found and put right; one of a minute "
       "ahead is not reported",
       {{"DL4DD/P",
         {{7010, 1548, "DL1AA/P", "001", "011"},
          {7010, 1558, "DL2BB/P", "002", "021"},
          {7010, 1608, "DL3CC", "003", "031"}}},
        {"DL1AA/P", {{7010, 1600, "DL4DD/P", "011", "001"}}},
        {"DL2BB/P",
         {{7010, 1611, "DL4DD/P", "021", "002"},
          {3550, 1701, "DL1AA/P", "022", "012"}}},
        {"DL3CC", {{7010, 1620, "DL4DD/P", "031", "003"}}}},
       {},
       {{0, 0, V::confirmed, "DL1AA/P", 5, 4},
        {0, 1, V::confirmed, "DL2BB/P", 5, 4},
        {0, 2, V::confirmed, "DL3CC", 5, 2},
        {1, 0, V::confirmed, "DL4DD/P", 5, 4},
        {2, 0, V::confirmed, "DL4DD/P", 6, 4},
        {3, 0, V::confirmed, "DL4DD/P", 7, 4}},
       {{0, 10, 1, -12}, {1, 4, 1, 0}, {2, 4, 1, 0}, {3, 4, 1, 0}}},
      {"a QSO fdcheck flagged is matched to nothing",
       {{"DL1AA/P",
         {{7010, 1500, "DL2BB/P", "001", "005"},
          {7010, 1502, "DL2BB/P", "002", "005"}}},
        {"DL2BB/P", {{7010, 1502, "DL1AA/P", "005", "002"}}},
        {"DL3CC", {}}},
       {},
       {{0, 0, V::confirmed, "DL2BB/P", 5, 4},
        {0, 1, V::none, "", 0, 0},
        {1, 0, V::badExchange, "DL1AA/P", 5, 0}}},
      {"of two that could match, the one whose serials agree",
       {{"DL1AA/P", {{7010, 1500, "DL2BB/P", "021", "011"}}},
        {"DL2BB/P",
         {{7010, 1500, "DL1AA", "010", "020"},
          {7010, 1503, "DL1AA/P", "011", "021"}}},
        {"DL3CC", {}}},
       {},
       {{0, 0, V::confirmed, "DL2BB/P", 6, 4},
        {1, 0, V::nil, "DL1AA/P", 0, 0},
        {1, 1, V::confirmed, "DL1AA/P", 5, 4}}},
  };
  return all;
}

// The call as settled for the entry, with its /P, which is why the expected calls carry the
// suffix. The index must be a real one: callers rule out kNoEntry first.
const std::string& callOf(const std::vector<CrossEntry>& entries, uint32_t e) {
  return entries[e].result.entry.call;
}

// Runs every case through crossCheck and compares only the QSOs and scores the case lists; a QSO
// it doesn't list goes unchecked.
TEST(CrossCheck, EachVerdictAndEdge) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    std::vector<CrossEntry> entries = entriesOf(c.logs);
    std::vector<EntryCheck> checks = crossCheck(entries, c.options);
    ASSERT_EQ(checks.size(), entries.size());
    for (const Expected& x : c.qsos) {
      SCOPED_TRACE(std::string(c.logs[x.log].call) + " QSO " +
                   std::to_string(x.qso + 1));
      // at() throws on a QSO index the log doesn't have, so a mistyped case fails instead of
      // reading past the end.
      const JudgedQso& j = checks[x.log].judged.at(x.qso);
      // Compared by name so that a failure prints the verdict in words; the std::string makes it a
      // comparison of text, not of pointers.
      EXPECT_EQ(verdictName(j.verdict), std::string(verdictName(x.verdict)));
      EXPECT_EQ(j.points, x.points);
      std::string otherCall =
          j.other.entry == kNoEntry ? "" : callOf(entries, j.other.entry);
      EXPECT_EQ(otherCall, x.otherCall);
      // Both sentinels are tested before indexing: the other entry may be known while its QSO is
      // not, as with a nil.
      int otherLine = j.other.entry == kNoEntry || j.other.qso == kNoQso
                          ? 0
                          : entries[j.other.entry].log->qsos[j.other.qso].line;
      EXPECT_EQ(otherLine, x.otherLine);
    }
    for (const Score& s : c.scores) {
      const EntryCheck& check = checks[static_cast<size_t>(s.log)];
      SCOPED_TRACE(c.logs[static_cast<size_t>(s.log)].call);
      EXPECT_EQ(check.points, s.points);
      EXPECT_EQ(check.multipliers, s.multipliers);
      EXPECT_EQ(check.clockOffset, s.clockOffset);
    }
  }
}

// Follows errors to the station they were made about: the list belongs to the station copied
// wrong, while its items point to the log and QSO of the one who copied.
TEST(CrossCheck, EachStationLearnsWhatOthersCopiedWrongOfIt) {
  std::vector<CrossEntry> entries =
      entriesOf({{"DL1AA/P", {{7010, 1510, "DL2BC/P", "002", "005"}}},
                 {"DL2BB/P",
                  {{7010, 1510, "DL1AA/P", "005", "002"},
                   {3550, 1600, "DL3CC", "006", "001"}}},
                 {"DL3CC", {{3550, 1600, "DL2BB/P", "001", "009"}}}});
  std::vector<EntryCheck> checks = crossCheck(entries, {});
  // DL1AA/P copied DL2BB/P's call wrong, DL3CC its serial (9 for 6).
  ASSERT_EQ(checks[1].miscopied.size(), 2u);
  // The items come in the order of the entries: first the busted call in log 0, then the wrong
  // serial in log 2.
  EXPECT_EQ(checks[1].miscopied[0].entry, 0u);
  EXPECT_EQ(checks[1].miscopied[0].qso, 0u);
  EXPECT_EQ(checks[1].miscopied[1].entry, 2u);
  EXPECT_EQ(checks[1].miscopied[1].qso, 0u);
  EXPECT_EQ(verdictName(checks[2].judged[0].verdict),
            std::string("bad-exchange"));
  // DL2BB/P sent 006 and copied 001 correctly, so the other side's mistake costs it nothing.
  EXPECT_EQ(verdictName(checks[1].judged[1].verdict), std::string("confirmed"));
  // Those who copied wrong have empty lists themselves, as DL2BB/P had their calls and serials
  // right.
  EXPECT_TRUE(checks[0].miscopied.empty());
  EXPECT_TRUE(checks[2].miscopied.empty());
}

TEST(CrossCheck, ThePenaltyTakesPointsOfNilsAndBandsNeverGoBelowZero) {
  // DL1AA/P on 40 m: a confirmed QSO (4 points, DL), a nil with DL3CC (2,
  // DL), a unique (2, OE); on 80 m only a nil with DL3CC (2). fdcheck
  // counts 10 points and 3 multipliers; what stands is 6 points and the
  // two multipliers of 40 m.
  const std::vector<TestLog> logs = {
      {"DL1AA/P",
       {{7010, 1500, "DL2BB/P", "001", "001"},
        {7010, 1510, "DL3CC", "002", "001"},
        {7010, 1520, "OE9ZZ", "003", "001"},
        {3550, 1600, "DL3CC", "004", "002"}}},
      {"DL2BB/P", {{7010, 1500, "DL1AA/P", "001", "001"}}},
      {"DL3CC", {{14010, 1700, "DL2BB/P", "003", "003"}}}};
  // Each nil costs its own 2 points times the penalty, on its own band. With penalty 1, 40 m falls
  // from 6 to 4 and, times 2 multipliers, scores 8; with penalty 2 it falls to 2 and scores 4.
  // Were 80 m allowed below zero, the totals would be 2 and -2 points instead.
  const struct {
    int penalty;
    int points;
    int64_t score;
  } penalties[] = {{0, 6, 12}, {1, 4, 8}, {2, 2, 4}};
  for (const auto& p : penalties) {
    SCOPED_TRACE("penalty " + std::to_string(p.penalty));
    // Built anew for each penalty, so every run starts from the plain results of checkLog.
    std::vector<CrossEntry> entries = entriesOf(logs);
    // The claimed figures are pinned first: 4 + 2 + 2 + 2 points, with DL and OE on 40 m and DL on
    // 80 m as multipliers.
    EXPECT_EQ(entries[0].result.points, 10);
    EXPECT_EQ(entries[0].result.multipliers, 3);
    std::vector<EntryCheck> checks = crossCheck(entries, {5, p.penalty});
    EXPECT_EQ(checks[0].points, p.points);
    EXPECT_EQ(checks[0].bandPoints[static_cast<size_t>(bandOfName("80"))], 0);
    // DL on 40 m survives its nil because the confirmed QSO with DL2BB/P also brings it; on 80 m
    // no other QSO does.
    EXPECT_EQ(checks[0].multipliers, 2);
    EXPECT_EQ(checks[0].score, p.score);
    // The count still includes the two nils.
    EXPECT_EQ(checks[0].qsos, 4);
  }
}

// Pins the form in which two calls are compared: upper case, with operating marks taken off the
// end, several if need be. A country prefix stays, and so does a digit such as /9, so those remain
// different stations.
TEST(CrossCheck, CallsAreComparedAsCalls) {
  const struct {
    const char* logged;
    const char* compared;
  } calls[] = {{"dl1abc/p", "DL1ABC"},     {"DL1ABC/QRP/P", "DL1ABC"},
               {"DL1ABC/M", "DL1ABC"},     {"DL1ABC/MM", "DL1ABC"},
               {"DL1ABC/AM", "DL1ABC"},    {"DL1ABC/QRPP", "DL1ABC"},
               {"OE/DL1ABC", "OE/DL1ABC"}, {"OE/DL1ABC/P", "OE/DL1ABC"},
               {"DL1ABC/9", "DL1ABC/9"},   {"DL1ABC", "DL1ABC"}};
  for (const auto& c : calls) {
    EXPECT_EQ(crossCall(c.logged), c.compared) << c.logged;
  }
}

// Pins what counts as a near miss of a call: one character replaced, left out or inserted, or two
// neighbours swapped. Equal calls are not one step apart, and swapping A and C across B takes two
// replacements.
TEST(CrossCheck, OneStepApart) {
  const struct {
    const char* a;
    const char* b;
    bool apart;
  } pairs[] = {
      {"DL1ABC", "DL1ABD", true},   // replaced
      {"DL1ABC", "DL1AB", true},    // left out at the end
      {"DL1ABC", "L1ABC", true},    // left out at the start
      {"DL1ABC", "DL1AABC", true},  // inserted
      {"DL1ABC", "DL1BAC", true},   // neighbours swapped
      {"DL1ABC", "LD1ABC", true},   // the first two swapped
      {"DL1ABC", "DL1ABC", false},  // the same
      {"DL1ABC", "DL1BCA", false},  // two steps
      {"DL1ABC", "DL2ABD", false},  // two replaced
      {"DL1ABC", "DL1A", false},    // two left out
      {"DL1ABC", "DL1CBA", false},  // swapped, not neighbours
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(oneStepApart(p.a, p.b), p.apart) << p.a << " " << p.b;
    // Asked the other way round as well, since the order must not matter: DL1AB lacks a character
    // of DL1ABC, which in reverse is one inserted.
    EXPECT_EQ(oneStepApart(p.b, p.a), p.apart) << p.b << " " << p.a;
  }
}

}  // namespace
