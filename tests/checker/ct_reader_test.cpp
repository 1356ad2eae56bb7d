#include "checker/ct_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"
#include "tests/checker/checker_support.h"

namespace {

std::string smallRun() {
  return std::string(TAVO_SOURCE_DIR) + "/tests/fixtures/small_run";
}

// A QSO line of the listing in its default layout: time in column 2, call
// in 7, report in 18, QSO number in 22 to 25, received exchange in 29,
// band in 76.
std::string listingLine(const std::string& time, const std::string& report,
                        const std::string& number, const std::string& band,
                        const std::string& call = "DL1ABC") {
  std::string line(78, ' ');
  auto put = [&line](size_t column, const std::string& text) {
    line.replace(column - 1, text.size(), text);
  };
  put(2, time);
  put(7, call);
  put(18, report);
  put(26 - number.size(), number);
  put(29, "599 001");
  put(61, "DL");
  put(76, band);
  return line + "\r\n";
}

struct ExpectedQso {
  int line;
  int frequencyKhz;
  const char* call;
  const char* serial;  // sent
  const char* rcvdRst;
  const char* rcvdSerial;
  QsoTime time;
};

void expectQsos(const ContestLog& log, const ExpectedQso (&expected)[6],
                const std::string& what) {
  ASSERT_EQ(log.qsos.size(), 6u) << what;
  for (size_t i = 0; i < 6; ++i) {
    const LogQso& q = log.qsos[i];
    const ExpectedQso& e = expected[i];
    std::string name = what + " QSO " + std::to_string(i + 1);
    EXPECT_EQ(q.line, e.line) << name;
    EXPECT_FALSE(q.malformed) << name;
    EXPECT_EQ(q.frequencyHz, e.frequencyKhz * 1000) << name;
    EXPECT_EQ(q.mode, QsoMode::cw) << name;
    EXPECT_EQ(log.text(q, QsoText::mode), "CW") << name;
    EXPECT_EQ(log.text(q, QsoText::call), e.call) << name;
    EXPECT_EQ(log.text(q, QsoText::sentCall), "DL0ABC") << name;
    EXPECT_EQ(log.text(q, QsoText::sentRst), "599") << name;
    EXPECT_EQ(log.text(q, QsoText::sentSerial), e.serial) << name;
    EXPECT_EQ(log.text(q, QsoText::rcvdRst), e.rcvdRst) << name;
    EXPECT_EQ(log.text(q, QsoText::rcvdSerial), e.rcvdSerial) << name;
    EXPECT_EQ(q.time.year, e.time.year) << name;
    EXPECT_EQ(q.time.month, e.time.month) << name;
    EXPECT_EQ(q.time.day, e.time.day) << name;
    EXPECT_EQ(q.time.hour, e.time.hour) << name;
    EXPECT_EQ(q.time.minute, e.time.minute) << name;
  }
}

// The small run: the listing cuts OE/DL1ABCD/P to 10 characters and the
// serial 1234 to three digits; the binary log has both whole, and the time
// of every QSO.
TEST(CtReader, SmallRunWithItsBinaryLog) {
  ContestLog log;
  std::string error;
  ASSERT_TRUE(readCtDirectory(smallRun(), 0, log, error)) << error;
  EXPECT_EQ(log.ownCall, "DL0ABC");
  EXPECT_TRUE(log.header.empty());
  const ExpectedQso expected[6] = {
      {8, 28000, "DL1ABC", "1", "599", "001", {2026, 6, 6, 15, 0}},
      {9, 28000, "W1AW", "2", "599", "002", {2026, 6, 6, 15, 1}},
      {10, 14000, "DL1ABC/P", "3", "599", "003", {2026, 6, 6, 15, 10}},
      {11, 28000, "DL1ABC", "4", "599", "004", {2026, 6, 6, 15, 20}},
      {12, 14000, "OE/DL1ABCD/P", "5", "599", "1234", {2026, 6, 7, 1, 0}},
      {13, 7000, "UA9ABC", "6", "599", "017", {2026, 6, 7, 2, 0}},
  };
  expectQsos(log, expected, "small run");
}

// Without times in the binary log the listing's time counts, on the day
// its hour says; without records there is nothing to complete.
TEST(CtReader, ListingTimesOnTheContestDays) {
  std::string listing, error;
  ASSERT_TRUE(
      platform::readWholeFile(smallRun() + "/FDCW26.ALL", listing, error));
  std::string noRecords(398, '\0');
  ContestLog log = readCtContest(listing, noRecords, ContestPart::cw, 2026);
  const ExpectedQso expected[6] = {
      {8, 28000, "DL1ABC", "1", "599", "001", {2026, 6, 6, 15, 0}},
      {9, 28000, "W1AW", "2", "599", "002", {2026, 6, 6, 15, 1}},
      {10, 14000, "DL1ABC/P", "3", "599", "003", {2026, 6, 6, 15, 10}},
      {11, 28000, "DL1ABC", "4", "599", "004", {2026, 6, 6, 15, 20}},
      {12, 14000, "OE/DL1ABCD", "5", "599", "123", {2026, 6, 7, 1, 0}},
      {13, 7000, "UA9ABC", "6", "599", "017", {2026, 6, 7, 2, 0}},
  };
  expectQsos(log, expected, "no records");

  // A time that does not read makes the QSO malformed; lines of other
  // bands or without the report are no QSOs.
  std::string other =
      "\r\n\r\nCALLSIGN: DL0ABC/P      MODE: CW\r\n\r\n\r\n"
      "\r\n\r\n" +
      listingLine("2500", "599", "1", "10 ") +
      listingLine("1500", "599", "2", "30 ") +
      listingLine("1500", "579", "3", "10 ");
  ContestLog bad = readCtContest(other, noRecords, ContestPart::cw, 2026);
  EXPECT_EQ(bad.ownCall, "DL0ABC/P");
  ASSERT_EQ(bad.qsos.size(), 1u);
  EXPECT_TRUE(bad.qsos[0].malformed);
}

// A call of two words in the listing is no call: the QSO is malformed, and
// a header call of two words names no own call.
// A binary log that does not match its listing is read as it is, with a
// note: one without a record, one with fewer records than the listing has
// QSOs, one whose dated records are mostly of the other part's month.
TEST(CtReader, BinaryLogsThatDoNotMatchTheListing) {
  std::string listing, bin, error;
  ASSERT_TRUE(
      platform::readWholeFile(smallRun() + "/FDCW26.ALL", listing, error));
  ASSERT_TRUE(platform::readWholeFile(smallRun() + "/FDCW26.BIN", bin, error));
  ASSERT_EQ(bin.size(), 398u + 6 * 37);
  // The small run's binary log (dated in June) with its first records
  // dated by stamps instead (0: no time).
  auto dated = [&bin](const std::vector<uint32_t>& stamps) {
    std::string b = bin;
    for (size_t r = 0; r < stamps.size(); ++r) {
      for (size_t i = 0; i < 4; ++i) {
        b[398 + 37 * r + 10 + i] = static_cast<char>(stamps[r] >> (8 * i));
      }
    }
    return b;
  };
  constexpr uint32_t kSep = 1788613200;  // 2026-09-05 13:00
  const std::string noRecord =
      "The binary log holds no QSO record: calls longer than 10 characters "
      "and four-digit serials stay as the listing cuts them, and the times "
      "are the listing's.";
  const std::string ofSsb =
      "Most dated records of the binary log fall in the month of the SSB "
      "part, not the CW part: it may be the other part's binary log.";
  const struct {
    const char* what;
    std::string bin;
    ContestPart part;
    std::vector<std::string> notes;
  } cases[] = {
      {"its own", bin, ContestPart::cw, {}},
      {"an empty file", "", ContestPart::cw, {noRecord}},
      {"a header alone", std::string(398, '\0'), ContestPart::cw, {noRecord}},
      {"a record cut short",
       bin.substr(0, 398 + 36),
       ContestPart::cw,
       {noRecord}},
      {"three records",
       bin.substr(0, 398 + 3 * 37),
       ContestPart::cw,
       {"The binary log holds 3 QSO records for the listing's 6 QSOs: it may "
        "be cut short or another contest's."}},
      {"one record",
       bin.substr(0, 398 + 37),
       ContestPart::cw,
       {"The binary log holds 1 QSO record for the listing's 6 QSOs: it may "
        "be cut short or another contest's."}},
      {"four of six in September",
       dated({kSep, kSep, kSep, kSep}),
       ContestPart::cw,
       {ofSsb}},
      {"three of six in September",
       dated({kSep, kSep, kSep}),
       ContestPart::cw,
       {}},
      {"two of the three dated in September",
       dated({0, 0, 0, kSep, kSep}),
       ContestPart::cw,
       {ofSsb}},
      {"none dated", dated({0, 0, 0, 0, 0, 0}), ContestPart::cw, {}},
      {"a CW binary log for the SSB part",
       bin,
       ContestPart::ssb,
       {"Most dated records of the binary log fall in the month of the CW "
        "part, not the SSB part: it may be the other part's binary log."}},
  };
  for (const auto& c : cases) {
    ContestLog log = readCtContest(listing, c.bin, c.part, 2026);
    EXPECT_EQ(log.qsos.size(), 6u) << c.what;
    ASSERT_EQ(log.notes.size(), c.notes.size()) << c.what;
    for (size_t i = 0; i < c.notes.size(); ++i) {
      EXPECT_STREQ(log.notes[i].reason, "binary-log") << c.what;
      EXPECT_EQ(log.notes[i].text, c.notes[i]) << c.what;
      EXPECT_EQ(log.notes[i].count, -1) << c.what;
    }
  }
}

TEST(CtReader, CallsOfTwoWords) {
  std::string listing =
      "\r\n\r\nCALLSIGN: DL0 AB        MODE: CW\r\n\r\n\r\n\r\n\r\n" +
      listingLine("1500", "599", "1", "10 ", "DL1 ABC") +
      listingLine("1501", "599", "2", "10 ");
  ContestLog log =
      readCtContest(listing, std::string(398, '\0'), ContestPart::cw, 2026);
  EXPECT_EQ(log.ownCall, "");
  ASSERT_EQ(log.qsos.size(), 2u);
  EXPECT_TRUE(log.qsos[0].malformed);
  EXPECT_FALSE(log.qsos[1].malformed);
}

TEST(CtReader, PhoneListing) {
  std::string listing, bin, error;
  std::string dir =
      std::string(TAVO_SOURCE_DIR) + "/tests/fixtures/small_run_ph";
  ContestLog log;
  ASSERT_TRUE(readCtDirectory(dir, 0, log, error)) << error;
  ASSERT_EQ(log.qsos.size(), 6u);
  for (const LogQso& q : log.qsos) {
    EXPECT_EQ(q.mode, QsoMode::phone) << q.line;
    EXPECT_EQ(log.text(q, QsoText::mode), "PH") << q.line;
    EXPECT_EQ(log.text(q, QsoText::sentRst), "59") << q.line;
    EXPECT_EQ(log.text(q, QsoText::rcvdRst), "59") << q.line;
    EXPECT_EQ(q.time.month, 9) << q.line;
  }
  EXPECT_EQ(log.text(log.qsos[4], QsoText::rcvdSerial), "1234");
}

TEST(CtReader, DirectoriesThatHoldNoOneContest) {
  ContestDir dir;
  std::string error;
  ContestLog log;
  EXPECT_FALSE(readCtDirectory(dir.path, 0, log, error));
  EXPECT_NE(error.find("no listing"), std::string::npos) << error;

  writeFile(dir.path + "/fdcw26.all", "");
  EXPECT_FALSE(readCtDirectory(dir.path, 0, log, error));
  EXPECT_NE(error.find("FDCW26.BIN"), std::string::npos) << error;

  writeFile(dir.path + "/FDcw26.Bin", std::string(398, '\0'));
  EXPECT_TRUE(readCtDirectory(dir.path, 0, log, error)) << error;
  EXPECT_TRUE(log.qsos.empty());

  // Two spellings of one name: which file is the contest's cannot be told.
  writeFile(dir.path + "/FDCW26.BIN", std::string(398, '\0'));
  EXPECT_FALSE(readCtDirectory(dir.path, 0, log, error));
  EXPECT_EQ(error,
            dir.path + ": FDCW26.BIN and FDcw26.Bin both exist; keep one");
  std::filesystem::remove(dir.path + "/FDcw26.Bin");
  writeFile(dir.path + "/FDCW26.all", "");
  EXPECT_FALSE(readCtDirectory(dir.path, 0, log, error));
  EXPECT_EQ(error,
            dir.path + ": FDCW26.all and fdcw26.all both exist; keep one");
  std::filesystem::remove(dir.path + "/FDCW26.all");
  EXPECT_TRUE(readCtDirectory(dir.path, 0, log, error)) << error;

  writeFile(dir.path + "/FDPH26.ALL", "");
  EXPECT_FALSE(readCtDirectory(dir.path, 0, log, error));
  EXPECT_NE(error.find("more than one contest"), std::string::npos) << error;
}

TEST(CtReader, ListingNames) {
  const struct {
    const char* name;
    bool listing;
  } cases[] = {{"FDCW26.ALL", true},  {"fdph95.all", true},
               {"FDRT26.ALL", false}, {"FDCW2.ALL", false},
               {"FDCW26.BIN", false}, {"FDCWAB.ALL", false},
               {"XFDCW26.ALL", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(isCtListingName(c.name), c.listing) << c.name;
  }
}

}  // namespace
