/*
 * Tests of the Cabrillo writer at three levels: a single QSO line, the kilohertz rounding, and
 * whole entries compared byte for byte. The whole-entry tests follow one path: a reader fills a
 * ContestLog, settleEntry derives the Entry from it, checkLog scores the log under that Entry, and
 * cabrilloHeader and cabrilloText turn log and result into text. That order matters, since the
 * header carries the claimed score and so needs the finished result. The last test feeds the
 * written text back through the same path and compares the two results.
 */
#include "checker/cabrillo_writer.h"

#include <gtest/gtest.h>

#include "checker/adif_reader.h"
#include "checker/cabrillo_reader.h"
#include "checker/ct_reader.h"
#include "checker/entry_header.h"
#include "tests/checker/checker_support.h"

namespace {

/// The texts of a QSO of the line cases. A frequency text stands for a
/// frequency that the log gave in no number.
struct QsoFields {
  // Not used for the written line when frequencyText is given; the case that does so leaves it 0.
  int64_t hz;
  QsoMode mode;
  const char* modeText;
  QsoTime time;
  const char* sentCall;
  const char* sentRst;
  const char* sentSerial;
  const char* call;
  const char* rcvdRst;
  const char* rcvdSerial;
  // Null means that the QSO has no such text, and its line then ends after the received serial
  // without trailing blanks.
  const char* transmitter = nullptr;
  const char* frequencyText = nullptr;
};

/// The QSO of t, its texts added to log.
LogQso qso(ContestLog& log, const QsoFields& t) {
  LogQso q;
  // A case gives either a number or a text: with frequencyText set, the QSO counts as having no
  // frequency, and the writer has to fall back on the text.
  q.hasFrequency = t.frequencyText == nullptr;
  q.frequencyHz = t.hz;
  q.mode = t.mode;
  q.time = t.time;
  QsoTexts texts{};
  // Null leaves the entry of the array as it was initialised, while "" is passed on as an empty
  // text. The cases use "" for a field that the log left blank.
  auto add = [&](QsoText which, const char* text) {
    if (text != nullptr) texts[static_cast<size_t>(which)] = text;
  };
  add(QsoText::frequency, t.frequencyText);
  add(QsoText::mode, t.modeText);
  add(QsoText::sentCall, t.sentCall);
  add(QsoText::sentRst, t.sentRst);
  add(QsoText::sentSerial, t.sentSerial);
  add(QsoText::call, t.call);
  add(QsoText::rcvdRst, t.rcvdRst);
  add(QsoText::rcvdSerial, t.rcvdSerial);
  add(QsoText::transmitter, t.transmitter);
  // The texts go into the log, not into q alone, so q can be written only together with this same
  // log.
  log.setTexts(q, texts);
  return q;
}

// Calls are left-aligned in 13 cells and serials in 6, with serials filled to three digits: "1"
// becomes 001, "0" becomes 000, "1234" stays. A longer value is not cut but pushes the rest along,
// as ABCDEFGH does with its 8 characters. The mode column is PH for phone; for QsoMode::other the
// text decides, "rtty" giving RY and an empty text DG. 7010.5 is wider than the five cells of the
// frequency and is written as it stands.
TEST(CabrilloWriter, QsoLinesInTheirColumns) {
  const QsoTime june = {2026, 6, 6, 15, 0};
  const QsoTime september = {2026, 9, 5, 13, 5};
  const struct {
    QsoFields qso;
    const char* line;
  } cases[] = {
      {{7010000, QsoMode::cw, "CW", june, "DK1ABC/P", "599", "1", "DL1ABC",
        "599", "12"},
       "QSO:  7010 CW 2026-06-06 1500 DK1ABC/P      599 001    DL1ABC        "
       "599 012"},
      {{14025300, QsoMode::phone, "SSB", september, "DK1ABC", "59", "1234",
        "K1ABC/MM", "59", "7"},
       "QSO: 14025 PH 2026-09-05 1305 DK1ABC        59  1234   K1ABC/MM      "
       "59  007"},
      {{7010000, QsoMode::cw, "CW", june, "DK1ABC/P", "599", "1", "DL1ABC",
        "599", "12", "1"},
       "QSO:  7010 CW 2026-06-06 1500 DK1ABC/P      599 001    DL1ABC        "
       "599 012    1"},
      // Missing fields keep their place; the own call stands in for the
      // sent call.
      {{0, QsoMode::other, "", june, "", "", "", "DL1ABC", "", "", nullptr,
        "7010.5"},
       "QSO: 7010.5 DG 2026-06-06 1500 DL0OWN        -   -      DL1ABC        "
       "-   -"},
      // Fields of several words or with line breaks would shift the fields
      // after them, or begin a line of their own.
      {{7010000, QsoMode::cw, "CW", june, "DK1 ABC", "5 9", "1\n2", "DL1ABC",
        "59\r\nQSO:", "0 1", "1\r"},
       "QSO:  7010 CW 2026-06-06 1500 DL0OWN        -   -      DL1ABC        "
       "-   -"},
      {{10120000, QsoMode::other, "rtty", june, "DK1ABC", "599", "ABCDEFGH",
        "DL1ABCDEFGHIJKL", "599", "0"},
       "QSO: 10120 RY 2026-06-06 1500 DK1ABC        599 ABCDEFGH "
       "DL1ABCDEFGHIJKL "
       "599 000"},
  };
  for (const auto& c : cases) {
    ContestLog log;  // each case its own, as each log keeps its own texts
    LogQso q = qso(log, c.qso);
    // The last argument is the own call, expected wherever the sent call is empty or has several
    // words.
    EXPECT_EQ(cabrilloQsoLine(log, q, "DL0OWN"), c.line) << c.line;
  }
}

// Kilohertz are rounded to the nearest, halves upwards (7010499 gives 7010, 7010500 gives 7011),
// unless that would move a frequency across a band edge. 3800400 Hz lies above 3800 kHz, and
// rounding to 3800 would put it on the edge, inside the band, so it becomes 3801. 1799600 Hz lies
// below 1800 kHz and becomes 1799 for the same reason. 3799600 Hz is inside already and may round
// to 3800.
TEST(CabrilloWriter, KilohertzStayInOrOutOfTheBands) {
  const struct {
    int64_t hz;
    int64_t khz;
  } cases[] = {
      {7010000, 7010},   {7010499, 7010},
      {7010500, 7011},   {3799600, 3800},
      {3800000, 3800},   {3800400, 3801},
      {1799600, 1799},   {1800000, 1800},
      {2000400, 2001},   {14349600, 14350},
      {29700400, 29701}, {10120000, 10120},
      {27999900, 27999}, {0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cabrilloKilohertz(c.hz), c.khz) << c.hz;
  }
}

// A tag from the header file replaces the log's lines of that tag: both old SOAPBOX lines go, and
// both new ones stand where the first was. The tag's case does not matter, and blank lines in the
// file are skipped. OPERATORS, which the log lacks, follows the log's own tags. The log's claimed
// score of 1 gives way to the computed 2, and the QSO with the date 2026-06-0 is not written.
TEST(CabrilloWriter, HeaderTags) {
  ContestLog log = readCabrillo(
      "START-OF-LOG: 3.0\n"
      "CONTEST: SOMETHING-ELSE\n"
      "CALLSIGN: DK1ABC/P\n"
      "LOCATION: DL\n"
      "SOAPBOX: one\n"
      "CLAIMED-SCORE: 1\n"
      "SOAPBOX: two\n"
      "NAME: Ann\n"
      "QSO:  7010 CW 2026-06-06 1500 DK1ABC/P 599 1 DL1ABC 599 2\n"
      "QSO:  7010 CW 2026-06-0 1500 DK1ABC/P 599 2 DL2ABC 599 2\n"
      "END-OF-LOG:\n");
  std::vector<HeaderTag> replace;
  std::string error;
  ASSERT_TRUE(readHeaderTags(
      "soapbox: new one\r\n\r\nOPERATORS: DK1ABC DK2ABC\nSOAPBOX: new two\n"
      "CONTEST: FIELDDAY-REGION-1\n",
      replace, error))
      << error;
  // As fdcheck does it: the tags that decide the entry are the log's first.
  takeEntryTags(replace, log);
  // Settling has to come after takeEntryTags, so that it sees the CONTEST of the header file and
  // not the log's SOMETHING-ELSE.
  Entry entry;
  ASSERT_TRUE(settleEntry(log, {}, entry));
  CheckResult result = checkLog(log, entry, fixtureCountries());
  EXPECT_EQ(cabrilloText(log, result,
                         cabrilloHeader(log, result, replace, "fdcheck 9")),
            "START-OF-LOG: 3.0\r\n"
            "CONTEST: FIELDDAY-REGION-1\r\n"
            "CALLSIGN: DK1ABC/P\r\n"
            "CATEGORY-MODE: CW\r\n"
            "CATEGORY-STATION: PORTABLE\r\n"
            "LOCATION: DL\r\n"
            "SOAPBOX: new one\r\n"
            "SOAPBOX: new two\r\n"
            "NAME: Ann\r\n"
            "OPERATORS: DK1ABC DK2ABC\r\n"
            "CLAIMED-SCORE: 2\r\n"
            "CREATED-BY: fdcheck 9\r\n"
            "QSO:  7010 CW 2026-06-06 1500 DK1ABC/P      599 001    DL1ABC   "
            "     599 002\r\n"
            "END-OF-LOG:\r\n");
}

// A header tag with a control character in it is no tag of the log's:
// without the control character "QSO\x01" would read back as a QSO line, so
// the entry leaves the line out.
TEST(CabrilloWriter, AHeaderTagWithAControlCharacterIsLeftOut) {
  ContestLog log = readCabrillo(
      "START-OF-LOG: 3.0\n"
      "CALLSIGN: DK1ABC\n"
      "QSO\x01: 14200 CW 2026-06-06 1510 DK1ABC 599 9 DL9ABC 599 9\n"
      "NAME: Ann\x07\n"
      "QSO:  7010 CW 2026-06-06 1500 DK1ABC 599 1 DL1ABC/P 599 2\n"
      "END-OF-LOG:\n");
  // The reader must not have taken the line with the control character for a QSO; otherwise the
  // comparison below would test something else.
  ASSERT_EQ(log.qsos.size(), 1u);
  Entry entry;
  ASSERT_TRUE(settleEntry(log, {}, entry));
  CheckResult result = checkLog(log, entry, fixtureCountries());
  std::string written =
      cabrilloText(log, result, cabrilloHeader(log, result, {}, "fdcheck 9"));
  // Only a control character in the tag costs the line. In the value it is dropped by itself, so
  // "Ann\x07" is written as "Ann". The log names no contest, so the header has to supply one.
  EXPECT_EQ(written,
            "START-OF-LOG: 3.0\r\n"
            "CONTEST: IARU-FD-R1-DARC-CW\r\n"
            "CALLSIGN: DK1ABC\r\n"
            "CATEGORY-MODE: CW\r\n"
            "CATEGORY-STATION: FIXED\r\n"
            "NAME: Ann\r\n"
            "CLAIMED-SCORE: 4\r\n"
            "CREATED-BY: fdcheck 9\r\n"
            "QSO:  7010 CW 2026-06-06 1500 DK1ABC        599 001    DL1ABC/P "
            "     599 002\r\n"
            "END-OF-LOG:\r\n");
  // Reading the entry back proves that the left-out line has not returned as a second QSO.
  EXPECT_EQ(readCabrillo(written).qsos.size(), 1u);
}

// The log's X-QSO lines are its own record of QSOs it does not claim: the
// entry keeps each as it stands, where it stood among the QSO lines, also
// beside a malformed QSO that the entry leaves out.
TEST(CabrilloWriter, XQsoLinesStayWhereTheyStood) {
  // The X-QSO lines cover a place before the first QSO, two in a row after the malformed QSO, one
  // after the last QSO, and one behind END-OF-LOG, which is not carried over. "X-QSO: last" shows
  // that the content need not have the form of a QSO.
  ContestLog log = readCabrillo(
      "START-OF-LOG: 3.0\n"
      "CALLSIGN: DK1ABC\n"
      "CATEGORY-OPERATOR: SINGLE-OP\n"
      "X-QSO:  7010 CW 2026-06-06 1459 dk1abc 599 0 DL9ABC 599 0\n"
      "QSO:  7010 CW 2026-06-06 1500 DK1ABC 599 1 DL1ABC/P 599 2\n"
      "QSO:  7010 CW 2026-06-0 1501 DK1ABC 599 2 DL2ABC 599 2\n"
      "  x-qso:\t7010 CW 2026-06-06 1502 DK1ABC 599 3 DL3ABC 599 3  \r\n"
      "X-QSO: 7010 CW 2026-06-06 1503 DK1ABC 599 4 DL4ABC 599 4\n"
      "QSO:  7010 CW 2026-06-06 1504 DK1ABC 599 5 DL5ABC/P 599 5\n"
      "X-QSO: last\n"
      "END-OF-LOG:\n"
      "X-QSO: after the end\n");
  Entry entry;
  ASSERT_TRUE(settleEntry(log, {}, entry));
  CheckResult result = checkLog(log, entry, fixtureCountries());
  // Only blanks and the line end around an X-QSO line are removed; its lower case, its tab and its
  // unpadded serials remain. The score of 8 comes from the two well-formed QSO lines alone, twice
  // the 4 that one such contact earns in the test before.
  EXPECT_EQ(
      cabrilloText(log, result, cabrilloHeader(log, result, {}, "fdcheck 9")),
      "START-OF-LOG: 3.0\r\n"
      "CONTEST: IARU-FD-R1-DARC-CW\r\n"
      "CALLSIGN: DK1ABC\r\n"
      "CATEGORY-MODE: CW\r\n"
      "CATEGORY-STATION: FIXED\r\n"
      "CATEGORY-OPERATOR: SINGLE-OP\r\n"
      "CLAIMED-SCORE: 8\r\n"
      "CREATED-BY: fdcheck 9\r\n"
      "X-QSO:  7010 CW 2026-06-06 1459 dk1abc 599 0 DL9ABC 599 0\r\n"
      "QSO:  7010 CW 2026-06-06 1500 DK1ABC        599 001    DL1ABC/P "
      "     599 002\r\n"
      "x-qso:\t7010 CW 2026-06-06 1502 DK1ABC 599 3 DL3ABC 599 3\r\n"
      "X-QSO: 7010 CW 2026-06-06 1503 DK1ABC 599 4 DL4ABC 599 4\r\n"
      "QSO:  7010 CW 2026-06-06 1504 DK1ABC        599 005    DL5ABC/P "
      "     599 005\r\n"
      "X-QSO: last\r\n"
      "END-OF-LOG:\r\n");
}

TEST(CabrilloWriter, BadHeaderFiles) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"SOAPBOX: fine\nno colon here\n", "line 2 is no \"TAG: value\""},
      {": value\n", "line 1 is no \"TAG: value\""},
      {"TWO WORDS: value\n", "line 1 is no \"TAG: value\""},
      {"QSO: 7010 CW\n", "line 1: QSO is no header tag"},
      {"\nend-of-log:\n", "line 2: END-OF-LOG is no header tag"},
      {"SOAPBOX: fine\rno colon here\r", "line 2 is no \"TAG: value\""},
      {"A: 1\r\n\n\rB: 2\rQSO:\r\n", "line 5: QSO is no header tag"},
      {"x-qso: 1\n", "line 1: X-QSO is no header tag"},
      {"A: 1\nClaimed-Score: 9\n",
       "line 2: CLAIMED-SCORE is written by fdcheck itself"},
      {"CREATED-BY: me\n", "line 1: CREATED-BY is written by fdcheck itself"},
      {"CALLSIGN: DK1ABC/P QRP\n",
       "line 1: CALLSIGN takes one call, not 'DK1ABC/P QRP'"},
      {"CALLSIGN:\n", "line 1: CALLSIGN takes one call, not ''"},
      // The control character counts before the line's form.
      {"A: 1\n\x1Bno colon\n", "line 2 holds a control character"},
  };
  for (const auto& c : cases) {
    std::vector<HeaderTag> tags;
    std::string error;
    EXPECT_FALSE(readHeaderTags(c.text, tags, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// EXPECT_TRUE is used because the ASSERT macros of GoogleTest need a function that returns void.
// After a failed settleEntry the check therefore still runs, with the entry as it was left.
CheckResult checked(const ContestLog& log) {
  Entry entry;
  EXPECT_TRUE(settleEntry(log, {}, entry));
  return checkLog(log, entry, fixtureCountries());
}

// fdcheck reading its own Cabrillo gives the same band table and score,
// whatever the log came from.
TEST(CabrilloWriter, RoundTrip) {
  // Read ahead of the table because the reader reports through a return value and an error text,
  // which an initialiser could not check; the table then holds a copy.
  ContestLog ct;
  std::string error;
  ASSERT_TRUE(readCtDirectory(
      std::string(TAVO_SOURCE_DIR) + "/tests/fixtures/small_run", 0, ct,
      error));
  // The ADIF logs hold what a Cabrillo line can easily distort: 2.000400 MHz just above a band
  // edge, QSOs with a band but no frequency, a five-digit serial, and texts with blanks or line
  // breaks. The serial "1\nQSO: 2" would start a QSO line of its own if it were written unchanged.
  const struct {
    const char* what;
    ContestLog log;
  } cases[] = {
      {"portable example",
       readCabrillo(readFile(checkerFixture("worked-portable.log")))},
      {"fixed example",
       readCabrillo(readFile(checkerFixture("worked-fixed.log")))},
      {"CT directory", ct},
      {"ADIF",
       readAdif(
           "<EOH>"
           "<CALL:6>DL1ABC<QSO_DATE:8>20260606<TIME_ON:4>1500<FREQ:8>2.000400"
           "<MODE:2>CW<STATION_CALLSIGN:8>DK1ABC/P<EOR>"
           "<CALL:6>DL2ABC<QSO_DATE:8>20260606<TIME_ON:4>1501<FREQ:8>1.999600"
           "<MODE:2>CW<RST_RCVD:2>59<SRX:5>12345<EOR>"
           "<CALL:6>DL3ABC<QSO_DATE:8>20260606<TIME_ON:4>1502<BAND:3>30M"
           "<MODE:2>CW<EOR>"
           "<CALL:6>DL4ABC<QSO_DATE:8>20260606<TIME_ON:4>1503<BAND:3>40M"
           "<MODE:2>FM<EOR>"
           "<CALL:6>DL5ABC<QSO_DATE:8>20260606<TIME_ON:4>1504<BAND:3>40M"
           "<MODE:2>PH<EOR>"
           "<CALL:6>DL6ABC<QSO_DATE:8>20260606<TIME_ON:4>1505<BAND:3>80M"
           "<MODE:2>CW<STX:1>5<SRX:1>6<EOR>"
           "<CALL:6>DL7ABC<QSO_DATE:8>2026060<TIME_ON:4>1505<BAND:3>80M<EOR>")},
      {"ADIF with fields of several words",
       readAdif("<EOH>"
                "<CALL:6>DL1ABC<QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:3>40M"
                "<MODE:2>CW<STATION_CALLSIGN:8>DK1 ABCP<OPERATOR:8>DK1ABC/P"
                "<RST_SENT:3>5 9<STX:3>1 2<EOR>"
                "<CALL:6>DL1ABC<QSO_DATE:8>20260606<TIME_ON:4>1501<BAND:3>80M"
                "<MODE:2>CW<STATION_CALLSIGN:8>DK1 ABCP<RST_RCVD:3>5\n9"
                "<SRX:8>1\nQSO: 2<EOR>"
                "<CALL:7>DL2 ABC<QSO_DATE:8>20260606<TIME_ON:4>1502<BAND:3>80M"
                "<MODE:2>CW<EOR>"
                "<CALL:6>DL2ABC<QSO_DATE:8>20260606<TIME_ON:4>1503<BAND:3>80M"
                "<MODE:2>CW<EOR>")},
  };
  for (const auto& c : cases) {
    CheckResult first = checked(c.log);
    // The second log comes from the written text alone, so whatever the writer loses or alters can
    // show up as a difference between the two results.
    ContestLog again = readCabrillo(cabrilloText(
        c.log, first, cabrilloHeader(c.log, first, {}, "fdcheck")));
    CheckResult second = checked(again);
    EXPECT_EQ(second.entry.call, first.entry.call) << c.what;
    EXPECT_EQ(second.entry.portable, first.entry.portable) << c.what;
    // The bands are compared one by one, as a QSO that moved to another band could leave the total
    // score unchanged.
    for (int b = 0; b < kBands; ++b) {
      EXPECT_EQ(second.bands[b].qsos, first.bands[b].qsos) << c.what << b;
      EXPECT_EQ(second.bands[b].points, first.bands[b].points) << c.what << b;
      EXPECT_EQ(second.bands[b].multipliers, first.bands[b].multipliers)
          << c.what << b;
    }
    EXPECT_EQ(second.score, first.score) << c.what;
    // Guards against an empty comparison: two results without QSOs would agree in everything
    // above.
    EXPECT_GT(first.qsos, 0) << c.what;
  }
}

}  // namespace
