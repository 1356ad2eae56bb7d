#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "checker/adif_reader.h"
#include "checker/cabrillo_reader.h"

namespace {

TEST(CabrilloReader, RecognisedByItsFirstLine) {
  const struct {
    const char* text;
    bool cabrillo;
  } cases[] = {
      {"START-OF-LOG: 3.0\n", true},
      {"\n  \r\n\tstart-of-log: 3.0\r\n", true},
      {"Start-Of-Log:3.0", true},
      {"CALLSIGN: DL1ABC\nSTART-OF-LOG: 3.0\n", false},
      {"START-OF-LOG 3.0\n", false},
      {"<EOH>\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isCabrillo(c.text), c.cabrillo) << c.text;
  }
}

TEST(CabrilloReader, HeaderAndQsoFields) {
  ContestLog log = readCabrillo(
      "START-OF-LOG: 3.0\r\n"
      "contest: IARU-FD-R1-DARC-CW\r\n"
      "CALLSIGN:   dk1abc/p  \r\n"
      "CATEGORY-STATION: Portable\r\n"
      "SOAPBOX: first line\r\n"
      "SOAPBOX: second line\r\n"
      "X-QSO:  7010 CW 2026-06-06 1500 DK1ABC/P 599 001 DL9XX 599 009\r\n"
      "QSO:  7010 CW 2026-06-06 1501 DK1ABC/P 599 001 dl1abc 579 012 1\r\n"
      "QSO:\t14025\tPH\t2026-06-06\t2359\tDK1ABC/P\t59\t002\tK1ABC\t59\t3\n"
      "END-OF-LOG:\r\n"
      "QSO:  7010 CW 2026-06-06 1502 DK1ABC/P 599 003 DL2ABC 599 001\r\n");
  EXPECT_EQ(log.ownCall, "DK1ABC/P");
  EXPECT_EQ(log.stationKind, StationKind::portable);
  ASSERT_EQ(log.header.size(), 5u);
  EXPECT_EQ(log.header[0].tag, "CONTEST");
  EXPECT_EQ(log.header[1].value, "dk1abc/p");
  EXPECT_EQ(log.header[3].tag, "SOAPBOX");
  EXPECT_EQ(log.header[3].value, "first line");

  // The QSO line after END-OF-LOG is a QSO of the log too, and noted.
  ASSERT_EQ(log.qsos.size(), 3u);
  EXPECT_EQ(log.qsos[2].line, 11);
  ASSERT_EQ(log.notes.size(), 1u);
  EXPECT_STREQ(log.notes[0].reason, "after-end");
  EXPECT_EQ(log.notes[0].count, 1);
  const LogQso& a = log.qsos[0];
  EXPECT_EQ(a.line, 8);
  EXPECT_FALSE(a.malformed);
  EXPECT_TRUE(a.hasFrequency);
  EXPECT_EQ(a.frequencyHz, 7010000);
  EXPECT_EQ(a.mode, QsoMode::cw);
  EXPECT_EQ(a.time.year, 2026);
  EXPECT_EQ(a.time.month, 6);
  EXPECT_EQ(a.time.day, 6);
  EXPECT_EQ(a.time.hour, 15);
  EXPECT_EQ(a.time.minute, 1);
  EXPECT_EQ(log.text(a, QsoText::sentCall), "DK1ABC/P");
  EXPECT_EQ(log.text(a, QsoText::sentRst), "599");
  EXPECT_EQ(log.text(a, QsoText::sentSerial), "001");
  EXPECT_EQ(log.text(a, QsoText::call), "DL1ABC");
  // The file's bytes stay as they were (they may be the file itself).
  EXPECT_NE(log.fileBytes().find("dl1abc"), std::string_view::npos);
  EXPECT_EQ(log.text(a, QsoText::rcvdRst), "579");
  EXPECT_EQ(log.text(a, QsoText::rcvdSerial), "012");
  EXPECT_EQ(log.text(a, QsoText::transmitter), "1");
  const LogQso& b = log.qsos[1];
  EXPECT_EQ(b.line, 9);
  EXPECT_EQ(b.mode, QsoMode::phone);
  EXPECT_EQ(b.frequencyHz, 14025000);
  EXPECT_EQ(b.time.hour, 23);
  EXPECT_EQ(log.text(b, QsoText::rcvdSerial), "3");
}

TEST(CabrilloReader, MalformedQsosAndFrequencies) {
  const struct {
    const char* fields;
    bool malformed;
    bool hasFrequency;
    const char* what;
  } cases[] = {
      {"7010 CW 2026-06-06 1500 A 599 1 B 599 1", false, true, "ten fields"},
      {"7010 CW 2026-06-06 1500 A 599 1 B 599", true, true, "nine fields"},
      {"7010 CW 2026-6-06 1500 A 599 1 B 599 1", true, true, "short month"},
      {"7010 CW 2026/06/06 1500 A 599 1 B 599 1", true, true, "slashes"},
      {"7010 CW 2025-02-29 1500 A 599 1 B 599 1", true, true, "no leap day"},
      {"7010 CW 2024-02-29 1500 A 599 1 B 599 1", false, true, "leap day"},
      {"7010 CW 2026-06-06 2400 A 599 1 B 599 1", true, true, "hour 24"},
      {"7010 CW 2026-06-06 150 A 599 1 B 599 1", true, true, "three digits"},
      {"7010.5 CW 2026-06-06 1500 A 599 1 B 599 1", false, false, "7010.5"},
      {"7MHz CW 2026-06-06 1500 A 599 1 B 599 1", false, false, "7MHz"},
      {"-7010 CW 2026-06-06 1500 A 599 1 B 599 1", false, false, "negative"},
      // A lone CR ends the line: what follows it is no field of the QSO.
      {"7010 CW 2026-06-06 1500 A 599 1 B 599\r1", true, true, "CR before 1"},
      {"7010 CW 2026-06-06 1500 A 599 1 B 599 1\r", false, true, "CR at end"},
      // A call holds letters, digits and "/" only, the sent one too.
      {"7010 CW 2026-06-06 1500 a/p 599 1 b/1 599 1", false, true, "calls"},
      {"7010 CW 2026-06-06 1500 A 599 1 B-1 599 1", true, true, "B-1"},
      {"7010 CW 2026-06-06 1500 A\x1B 599 1 B 599 1", true, true, "ESC"},
  };
  for (const auto& c : cases) {
    ContestLog log =
        readCabrillo(std::string("START-OF-LOG: 3.0\nQSO: ") + c.fields);
    ASSERT_EQ(log.qsos.size(), 1u) << c.what;
    EXPECT_EQ(log.qsos[0].malformed, c.malformed) << c.what;
    EXPECT_EQ(log.qsos[0].hasFrequency, c.hasFrequency) << c.what;
  }
}

// A line ends at CR LF, at LF or at a lone CR, so no field ever holds a CR
// and a log of any of these line ends reads alike, line numbers included.
TEST(CabrilloReader, LinesEndAtCrLfLfOrALoneCr) {
  const char* lines[] = {
      "START-OF-LOG: 3.0",
      "CALLSIGN: DK1ABC/P",
      "QSO: 7010 CW 2026-06-06 1500 DK1ABC/P 599 1 DL1ABC 599 11",
      "",
      "QSO: 14010 CW 2026-06-06 1501 DK1ABC/P 599 2 K1ABC 599 12 1",
      "END-OF-LOG:",
  };
  const struct {
    std::vector<std::string> ends;  // each line's end, the last repeated
    const char* what;
  } cases[] = {
      {{"\r\n"}, "CR LF"},
      {{"\n"}, "LF"},
      {{"\r"}, "CR"},
      // LF then CR is two line ends, an empty line between them.
      {{"\r", "\r\n", "\n", "\r", "\n"}, "CR, CR LF, LF, CR, LF"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string>& ends = c.ends;
    std::string text;
    for (size_t i = 0; i < std::size(lines); ++i) {
      text += std::string(lines[i]) + ends[std::min(i, ends.size() - 1)];
    }
    EXPECT_TRUE(isCabrillo(text)) << c.what;
    ContestLog log = readCabrillo(text);
    EXPECT_EQ(log.ownCall, "DK1ABC/P") << c.what;
    ASSERT_EQ(log.qsos.size(), 2u) << c.what;
    EXPECT_EQ(log.qsos[0].line, 3) << c.what;
    EXPECT_EQ(log.qsos[1].line, 5) << c.what;
    EXPECT_FALSE(log.qsos[0].malformed) << c.what;
    EXPECT_EQ(log.text(log.qsos[0], QsoText::rcvdSerial), "11") << c.what;
    EXPECT_EQ(log.text(log.qsos[1], QsoText::transmitter), "1") << c.what;
  }
  // A CR in the middle of a QSO line ends it there.
  ContestLog log = readCabrillo(
      "START-OF-LOG: 3.0\n"
      "QSO: 7010 CW 2026-06-06 1500 A 599 1 DL1\rABC 599 1 2\r\n");
  ASSERT_EQ(log.qsos.size(), 1u);
  EXPECT_TRUE(log.qsos[0].malformed);
  EXPECT_EQ(log.text(log.qsos[0], QsoText::call), "DL1");
}

// Fields are split by runs of blanks and tabs wherever the runs and the
// fields stand in the line, however long either is: each layout is tried
// shifted by every width of a blank run after the frequency.
TEST(CabrilloReader, FieldsSplitAtAnyPlace) {
  const std::string longCall = "DL" + std::string(150, 'A');
  const struct {
    std::string after;  // the line after the frequency and its run
    std::string call;
    std::string transmitter;
    const char* what;
  } cases[] = {
      {"CW 2026-06-06 1500 DK1ABC/P 599 1 DL1ABC 599 11 1", "DL1ABC", "1",
       "blanks"},
      {"CW\t2026-06-06 \t 1500\tDK1ABC/P\t\t599 1 DL1ABC 599\t11", "DL1ABC", "",
       "tabs, no transmitter"},
      {"CW 2026-06-06 1500 DK1ABC/P 599 1 " + longCall + " 599 11 1 X Y",
       longCall, "1", "a long call and fields past the eleventh"},
      {"CW 2026-06-06 1500 DK1ABC/P 599 1 DL1ABC" + std::string(130, ' ') +
           "599 11 2",
       "DL1ABC", "2", "a long run of blanks"},
  };
  for (const auto& c : cases) {
    for (size_t run = 1; run <= 140; ++run) {
      std::string what = std::string(c.what) + ", run " + std::to_string(run);
      ContestLog log = readCabrillo("START-OF-LOG: 3.0\nQSO: 7010" +
                                    std::string(run, ' ') + c.after + "\n");
      ASSERT_EQ(log.qsos.size(), 1u) << what;
      const LogQso& q = log.qsos[0];
      EXPECT_FALSE(q.malformed) << what;
      EXPECT_EQ(q.frequencyHz, 7010000) << what;
      EXPECT_EQ(log.text(q, QsoText::mode), "CW") << what;
      EXPECT_EQ(log.text(q, QsoText::sentCall), "DK1ABC/P") << what;
      EXPECT_EQ(log.text(q, QsoText::sentSerial), "1") << what;
      EXPECT_EQ(log.text(q, QsoText::call), c.call) << what;
      EXPECT_EQ(log.text(q, QsoText::rcvdSerial), "11") << what;
      EXPECT_EQ(log.text(q, QsoText::transmitter), c.transmitter) << what;
    }
  }
}

// Fields far apart, a field longer than a line holds, and calls in small
// letters: each text reads as logged (a call in capitals).
TEST(CabrilloReader, TextsFarApartOrLong) {
  const std::string farRun(70000, ' ');
  const std::string longCall = "DL" + std::string(70000, 'A');
  const struct {
    std::string line;
    std::string call;
    const char* what;
  } cases[] = {
      {"QSO: 7010 CW 2026-06-06 1500 DK1ABC/P 599 1" + farRun +
           "DL1ABC 599 11 2",
       "DL1ABC", "far apart"},
      {"QSO: 7010 CW 2026-06-06 1500 DK1ABC/P 599 1 " + longCall + " 599 11 2",
       longCall, "a long call"},
      {"QSO: 7010 CW 2026-06-06 1500 dk1abc/p 599 1 dl1abc 599 11 2", "DL1ABC",
       "calls made anew in capitals"},
  };
  for (const auto& c : cases) {
    ContestLog log = readCabrillo("START-OF-LOG: 3.0\n" + c.line + "\n");
    ASSERT_EQ(log.qsos.size(), 1u) << c.what;
    const LogQso& q = log.qsos[0];
    EXPECT_FALSE(q.malformed) << c.what;
    EXPECT_EQ(log.text(q, QsoText::mode), "CW") << c.what;
    EXPECT_EQ(log.text(q, QsoText::sentCall), "DK1ABC/P") << c.what;
    EXPECT_EQ(log.text(q, QsoText::sentSerial), "1") << c.what;
    EXPECT_EQ(log.text(q, QsoText::call), c.call) << c.what;
    EXPECT_EQ(log.text(q, QsoText::rcvdRst), "599") << c.what;
    EXPECT_EQ(log.text(q, QsoText::rcvdSerial), "11") << c.what;
    EXPECT_EQ(log.text(q, QsoText::transmitter), "2") << c.what;
    EXPECT_EQ(log.text(q, QsoText::frequency), "") << c.what;
  }
}

// Both formats name a mode by the same words.
TEST(LogModes, WordsOfEachMode) {
  const struct {
    const char* text;
    QsoMode mode;
  } cases[] = {
      {"CW", QsoMode::cw},       {"cw", QsoMode::cw},
      {"PH", QsoMode::phone},    {"SSB", QsoMode::phone},
      {"USB", QsoMode::phone},   {"lsb", QsoMode::phone},
      {" Usb ", QsoMode::phone}, {"AM", QsoMode::other},
      {"FM", QsoMode::other},    {"RTTY", QsoMode::other},
      {"FT8", QsoMode::other},   {"USBX", QsoMode::other},
      {"", QsoMode::other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(modeOfText(c.text), c.mode) << "'" << c.text << "'";
  }
}

TEST(AdifReader, Recognised) {
  EXPECT_TRUE(looksLikeAdif("header\n<eoh>\n"));
  EXPECT_TRUE(looksLikeAdif("<CALL:5>DL1AB<EoR>"));
  EXPECT_FALSE(looksLikeAdif("<CALL:5>DL1AB"));
  EXPECT_FALSE(looksLikeAdif("just some text\n"));
}

TEST(AdifReader, FieldsOfRecords) {
  ContestLog log = readAdif(
      "Exported by a logger <with a remark>\n"
      "<ADIF_VER:5>3.1.4 <STATION_CALLSIGN:6>HEADER <EOH>\n"
      "<call:6>dl1abc <qso_date:8>20260606 <time_on:6>150012 <band:3>40M\n"
      "<mode:2>CW <rst_sent:3>599 <rst_rcvd:3>579 <stx:1>1 <stx_string:3>XYZ\n"
      "<srx:2>12 <srx_string:3>012 <station_callsign:8>dk1abc/p <eor>\n"
      "<CALL:5>K1ABC<QSO_DATE:8:D>20260606<TIME_ON:4>2359<FREQ:9>14.025300"
      "<MODE:3>SSB<SUBMODE:3>USB<OPERATOR:6>DK2ABC<SRX:1>7<EOR>\n"
      "<CALL:5>K2ABC<QSO_DATE:8>20260606<TIME_ON:4>0000<BAND:3>30m"
      "<FREQ:6>10.120<MODE:4>RTTY<EOR>\n"
      "<CALL:5>K3ABC<QSO_DATE:8>20260606<TIME_ON:4>0000<BAND:3>20m"
      "<FREQ:5>7.010<MODE:2>PH<EOR>\n"
      "<CALL:5>K4ABC<QSO_DATE:8>20260606<TIME_ON:4>0000<BAND:3>30m"
      "<FREQ:5>7.010<MODE:2>CW<EOR>\n");
  EXPECT_EQ(log.ownCall, "DK1ABC/P");
  ASSERT_EQ(log.qsos.size(), 5u);
  const LogQso& a = log.qsos[0];
  EXPECT_EQ(a.line, 3);
  EXPECT_FALSE(a.malformed);
  EXPECT_EQ(log.text(a, QsoText::call), "DL1ABC");
  EXPECT_EQ(a.frequencyHz, 7000000);  // BAND alone: the lower edge
  EXPECT_EQ(a.mode, QsoMode::cw);
  EXPECT_EQ(a.time.hour, 15);
  EXPECT_EQ(a.time.minute, 0);
  EXPECT_EQ(log.text(a, QsoText::sentRst), "599");
  EXPECT_EQ(log.text(a, QsoText::rcvdRst), "579");
  EXPECT_EQ(log.text(a, QsoText::sentSerial), "1");    // STX before STX_STRING
  EXPECT_EQ(log.text(a, QsoText::rcvdSerial), "012");  // SRX_STRING before SRX
  EXPECT_EQ(log.text(a, QsoText::sentCall), "DK1ABC/P");
  const LogQso& b = log.qsos[1];
  EXPECT_EQ(b.line, 6);
  EXPECT_FALSE(b.malformed);
  EXPECT_EQ(b.frequencyHz, 14025300);
  EXPECT_EQ(b.mode, QsoMode::phone);
  EXPECT_EQ(log.text(b, QsoText::sentCall), "DK2ABC");
  EXPECT_EQ(log.text(b, QsoText::rcvdSerial), "7");
  const LogQso& c = log.qsos[2];  // another band: FREQ, none of the six
  EXPECT_TRUE(c.hasFrequency);
  EXPECT_EQ(c.frequencyHz, 10120000);
  EXPECT_EQ(c.mode, QsoMode::other);
  const LogQso& d = log.qsos[3];  // BAND wins over FREQ
  EXPECT_EQ(d.frequencyHz, 14000000);
  EXPECT_EQ(d.mode, QsoMode::phone);
  // Another band with a FREQ in one of the six: no frequency at all.
  EXPECT_FALSE(log.qsos[4].hasFrequency);
}

TEST(AdifReader, MalformedRecords) {
  const struct {
    const char* record;
    bool malformed;
    const char* what;
  } cases[] = {
      {"<CALL:5>K1ABC<QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:3>20m", false,
       "complete"},
      {"<QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:3>20m", true, "no call"},
      {"<CALL:0><QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:3>20m", true,
       "empty call"},
      {"<CALL:5>K1ABC<TIME_ON:4>1500<BAND:3>20m", true, "no date"},
      {"<CALL:5>K1ABC<QSO_DATE:8>20260606<BAND:3>20m", true, "no time"},
      {"<CALL:5>K1ABC<QSO_DATE:8>20260606<TIME_ON:4>1500", true,
       "neither band nor frequency"},
      {"<CALL:5>K1ABC<QSO_DATE:8>20260606<TIME_ON:4>1500<FREQ:3>abc", false,
       "a frequency that does not read"},
      {"<CALL:5>K1ABC<QSO_DATE:8>20261306<TIME_ON:4>1500<BAND:3>20m", true,
       "month 13"},
      {"<CALL:5>K1ABC<QSO_DATE:10>2026-06-06<TIME_ON:4>1500<BAND:3>20m", true,
       "date with dashes"},
      {"<CALL:5>K1ABC<QSO_DATE:8>20260606<TIME_ON:3>150<BAND:3>20m", true,
       "three digits of time"},
      {"<CALL:5>K1ABC<QSO_DATE:8>20260606<TIME_ON:4>1575<BAND:3>20m", true,
       "minute 75"},
      // A call of more than one word, or with a line break, is no call.
      {"<CALL:7>DL1 ABC<QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:3>20m", true,
       "call with a blank"},
      {"<CALL:7>DL1\tABC<QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:3>20m", true,
       "call with a tab"},
      {"<CALL:8>DL1\r\nABC<QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:3>20m", true,
       "call with a line break"},
      {"<CALL:8> DL1ABC <QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:3>20m", false,
       "blanks around the call"},
  };
  for (const auto& c : cases) {
    ContestLog log = readAdif(std::string(c.record) + "<EOR>");
    ASSERT_EQ(log.qsos.size(), 1u) << c.what;
    EXPECT_EQ(log.qsos[0].malformed, c.malformed) << c.what;
  }
}

TEST(AdifReader, FrequenciesThatDoNotRead) {
  const struct {
    const char* freq;
    bool hasFrequency;
  } cases[] = {
      {"7.010", true}, {"0", true},       {"abc", false},
      {"nan", false},  {"NAN", false},    {"inf", false},
      {"-1", false},   {"7.01e0", false}, {"7,010", false},
  };
  for (const auto& c : cases) {
    std::string freq = c.freq;
    ContestLog log =
        readAdif("<CALL:5>K1ABC<QSO_DATE:8>20260606<TIME_ON:4>1500<FREQ:" +
                 std::to_string(freq.size()) + ">" + freq + "<EOR>");
    ASSERT_EQ(log.qsos.size(), 1u) << c.freq;
    EXPECT_EQ(log.qsos[0].hasFrequency, c.hasFrequency) << c.freq;
  }
}

// The own call and each QSO's sent call: STATION_CALLSIGN when it is a
// call, else OPERATOR when that is one.
TEST(AdifReader, SentCallIsACall) {
  const struct {
    const char* fields;
    const char* call;
  } cases[] = {
      {"<STATION_CALLSIGN:7>DK1 ABC<OPERATOR:6>dk2abc", "DK2ABC"},
      {"<STATION_CALLSIGN:7>DK1ABC\n<OPERATOR:6>DK2ABC", "DK1ABC"},
      {"<STATION_CALLSIGN:8>DK1\nQSO:<OPERATOR:3>A B", ""},
      {"<OPERATOR:6>DK2ABC", "DK2ABC"},
  };
  for (const auto& c : cases) {
    ContestLog log = readAdif(
        std::string("<CALL:5>K1ABC<QSO_DATE:8>20260606<TIME_ON:4>1500") +
        c.fields + "<EOR>");
    ASSERT_EQ(log.qsos.size(), 1u) << c.fields;
    EXPECT_EQ(log.ownCall, c.call) << c.fields;
    EXPECT_EQ(log.text(log.qsos[0], QsoText::sentCall), c.call) << c.fields;
  }
}

// Fields that no <EOR> closes are a QSO cut off, not nothing; a length
// beyond the end takes what is there.
TEST(AdifReader, RecordCutOff) {
  ContestLog log = readAdif(
      "<EOH><CALL:5>K1ABC<QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:3>20m<EOR>\n"
      "<CALL:5>K2ABC<QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:9>20m");
  ASSERT_EQ(log.qsos.size(), 2u);
  EXPECT_FALSE(log.qsos[0].malformed);
  EXPECT_TRUE(log.qsos[1].malformed);
  EXPECT_EQ(log.text(log.qsos[1], QsoText::call), "K2ABC");
  EXPECT_EQ(log.qsos[1].line, 2);
}

// A record's line counts CR LF, LF and a lone CR each as one line end.
TEST(AdifReader, LinesOfRecordsWithEveryLineEnd) {
  const std::string record =
      "<CALL:5>K1ABC<QSO_DATE:8>20260606<TIME_ON:4>1500<BAND:3>20m<EOR>";
  for (const char* end : {"\r\n", "\n", "\r"}) {
    std::string e = end;
    ContestLog log = readAdif("header" + e + "<EOH>" + e + e + record + e +
                              "<CALL:5>K2ABC" + e + record);
    ASSERT_EQ(log.qsos.size(), 2u) << testing::PrintToString(e);
    EXPECT_EQ(log.qsos[0].line, 4) << testing::PrintToString(e);
    EXPECT_EQ(log.qsos[1].line, 5) << testing::PrintToString(e);
  }
}

}  // namespace

namespace {

// A log with something of every kind of line, in parts of the file that a
// cut may separate: header lines before and among the QSOs (CALLSIGN and
// CATEGORY-STATION twice), X-QSO lines, calls in small letters, fields far
// apart and a call too long for a QSO's places, malformed lines, blank
// lines, each kind of line end, and QSO lines after END-OF-LOG.
std::string logOfEveryKind() {
  std::string text = "START-OF-LOG: 3.0\r\nCALLSIGN: DL1AAA\r\n";
  const char* ends[] = {"\r\n", "\n", "\r", "\r\n"};
  for (int n = 1; n <= 120; ++n) {
    const char* end = ends[n % 4];
    std::string serial = std::to_string(n);
    std::string call = "OK" + std::to_string(n % 10) + "AB";
    switch (n % 12) {
      case 1:
        call = "ok1" + std::string(1, static_cast<char>('a' + n % 26));
        break;
      case 3:
        call += std::string(300, ' ') + "X";  // far from the rest
        break;
      case 5:
        call = "DL" + std::string(260, 'Q');  // too long for one place
        break;
      case 7:
        text += "X-QSO: 7010 CW 2026-06-06 1500 DL1AAA 599 001 G4X 599 1";
        text += end;
        break;
      case 9:
        text += n < 60 ? "CALLSIGN: dl2bbb/p" : "CATEGORY-STATION: FIXED";
        text += end;
        text += end;  // a blank line
        break;
      case 11:
        text += "QSO: 7010 CW 2026-13-06 1500 DL1AAA 599 001";  // malformed
        text += end;
        break;
    }
    text += "QSO: " + std::to_string(3500 + n) + " CW 2026-06-06 15" +
            std::to_string(10 + n % 50) + " DL1AAA 599 " + serial + " " + call +
            " 599 " + serial + end;
    if (n == 100) text += "END-OF-LOG:\r\n";
  }
  return "CATEGORY-STATION: PORTABLE\n" + text;
}

TEST(CabrilloReader, ReadsEveryKindOfLine) {
  ContestLog log = readCabrillo(logOfEveryKind());
  // Every QSO line, those after END-OF-LOG too (ten of them malformed).
  ASSERT_EQ(log.qsos.size(), 120u + 10u);
  int previous = 0;
  for (const LogQso& qso : log.qsos) {
    EXPECT_GT(qso.line, previous);
    previous = qso.line;
  }
  // The first lines that name a call and a station kind count.
  EXPECT_EQ(log.ownCall, "DL1AAA");
  EXPECT_EQ(log.stationKind, StationKind::portable);
  EXPECT_EQ(log.text(log.qsos[0], QsoText::call), "OK1B");
  EXPECT_EQ(log.qsos[0].line, 4);
  // A call too long for a QSO's places is read whole.
  EXPECT_EQ(log.text(log.qsos[4], QsoText::call), "DL" + std::string(260, 'Q'));
  // Header and X-QSO lines after END-OF-LOG are passed over; the QSO lines
  // are counted.
  for (const HeaderTag& h : log.header) EXPECT_LT(h.line, 130) << h.tag;
  EXPECT_EQ(log.unclaimed.size(), 8u);
  ASSERT_EQ(log.notes.size(), 1u);
  EXPECT_STREQ(log.notes[0].reason, "after-end");
  EXPECT_EQ(log.notes[0].count, 22);
}

}  // namespace
