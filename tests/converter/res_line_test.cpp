// Record-to-line cases of the converter's output line. Every expected line
// is written by hand from the column layout: date 1-8, time 10-13, record
// number 15-18, band 20-22, call 24-37, leading word 39-41, received 43-46,
// underscores 48-53, first long 55-63, second long 65-73, bits 75 and 77;
// a value that needs more room moves all later fields to the right.
#include "converter/res_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>
#include <string>

namespace {

struct LineCase {
  const char* what;          // what the case shows
  int32_t timeStamp;         // seconds since 1970-01-01 00:00:00
  int bandIndex;             // -128 to 127
  const char* call;          // up to 14 bytes; 14 leaves no NUL
  std::size_t callBytes;     // bytes of `call` to copy into the field
  int leadingWord;           // -32768 to 32767
  const char* receivedText;  // up to 7 bytes; 7 leaves no NUL
  int32_t firstLong;         // copied into the line
  int32_t secondLong;        // copied into the line
  uint8_t flagBits;          // bits 0 and 1 are printed
  int64_t recordNumber;      // number of the record, from 1
  const char* expected;      // the line without its CR LF
};

CtBinRecord makeRecord(const LineCase& c) {
  CtBinRecord record;
  std::memset(&record, 0, sizeof record);
  record.leadingWord = static_cast<int16_t>(c.leadingWord);
  record.firstLong = c.firstLong;
  record.secondLong = c.secondLong;
  record.timeStamp = c.timeStamp;
  record.flagBits = c.flagBits;
  record.bandIndex = static_cast<int8_t>(c.bandIndex);
  std::memcpy(record.call, c.call, c.callBytes);
  std::memcpy(record.receivedText, c.receivedText, std::strlen(c.receivedText));
  return record;
}

constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

const LineCase kLineCases[] = {
    {"worked example: 1995-06-24 12:34:59, band 2, record 12", 803997299, 2,
     "Q1ABC", 5, 599, "123", 702, -5, 1, 12,
     "06/24/95 1234   12  80 Q1ABC          599 123  ______       702        "
     "-5 1 0"},
    {"time stamp 0: date 01/01/70, four blanks; band 0; bit 1 only", 0, 0,
     "Q2XY", 4, 0, "1", 0, 0, 2, 1,
     "01/01/70         1 ALL Q2XY           0   1    ______         0         "
     "0 0 1"},
    {"time stamp 1 prints 0000; band 6; call of 11; 10-digit long", 1, 6,
     "DL1ABC/QRPP", 11, 5, "12", -1, kMax32, 3, 100,
     "01/01/70 0000  100  10 DL1ABC/QRPP    5   12   ______        -1 "
     "2147483647 1 1"},
    {"year 2000 leap day; band 7 gives (null); call of 13; received of 4",
     951868799, 7, "Q1ABCDEFGHIJK", 13, 999, "1234", -123456789, 0, 0, 9999,
     "02/29/00 2359 9999 (null) Q1ABCDEFGHIJK  999 1234 ______ -123456789    "
     "     0 0 0"},
    {"time stamp -1; band -1; call of 14 without NUL; everything widened", -1,
     -1, "ABCDEFGHIJKLMN", 14, -32768, "123456", kMin32, kMin32, 0xFC, 10000,
     "12/31/69 2359 10000 (null) ABCDEFGHIJKLMN -32768 123456 ______ "
     "-2147483648 -2147483648 0 0"},
    {"lowest time stamp 1901; record 32768 does not wrap; text after NUL",
     kMin32, 1, "AB\0CDEF", 7, -99, "1234567", 123456789, -12345678, 1, 32768,
     "12/13/01 2045 32768 160 AB             -99 1234567 ______ 123456789 "
     "-12345678 1 0"},
    {"highest time stamp 2038; band 3; empty call and received text", kMax32, 3,
     "", 0, -5, "", 0, 1, 2, 1,
     "01/19/38 0314    1  40                -5       ______         0         "
     "1 0 1"},
    {"first day of 2000; band 4; leading word below -99", 946684800, 4, "Q3Q",
     3, -100, "001", 42, 4242, 0, 2,
     "01/01/00 0000    2  20 Q3Q            -100 001  ______        42      "
     "4242 0 0"},
    {"last second of 1999; band 5; received of 6 moves the rest", 946684799, 5,
     "OH0/Q1ABC", 9, 1000, "123456", 999999999, -99999999, 1, 3,
     "12/31/99 2359    3  15 OH0/Q1ABC      1000 123456 ______ 999999999 "
     "-99999999 1 0"},
};

TEST(BzkLine, TableOfRecords) {
  for (const LineCase& c : kLineCases) {
    std::string line;
    line = resLine(makeRecord(c), c.recordNumber);
    EXPECT_EQ(line, std::string(c.expected) + "\r\n") << c.what;
  }
}

TEST(BzkLine, FittingValuesGiveSeventySevenColumns) {
  const LineCase& example = kLineCases[0];
  std::string line;
  line = resLine(makeRecord(example), example.recordNumber);
  ASSERT_EQ(line.size(), 79u);
  // The single blanks between the fields.
  for (int column : {9, 14, 19, 23, 38, 42, 47, 54, 64, 74, 76}) {
    EXPECT_EQ(line[column - 1], ' ') << "column " << column;
  }
  EXPECT_EQ(line.substr(47, 6), "______");
}

TEST(BzkLine, NullBandMovesCallToColumn27) {
  const LineCase& nullBand = kLineCases[3];
  std::string line;
  line = resLine(makeRecord(nullBand), nullBand.recordNumber);
  EXPECT_EQ(line.substr(19, 6), "(null)");
  EXPECT_EQ(line.substr(26, 13), "Q1ABCDEFGHIJK");
  // Three more columns for "(null)", one for the ten-character firstLong.
  EXPECT_EQ(line.size(), 79u + 3 + 1);
}

// The widest line there can be still fits the room formatResLine is given,
// and the length it returns is that of the text written.
TEST(BzkLine, WidestLineFitsItsRoom) {
  const LineCase& widest = kLineCases[4];
  char line[kMaxResLineSize];
  std::memset(line, '#', sizeof line);
  int64_t recordNumber = std::numeric_limits<int64_t>::max();
  std::size_t length = formatResLine(makeRecord(widest), recordNumber, line);
  EXPECT_EQ(length, 106u);
  EXPECT_EQ(std::string(line, length),
            "12/31/69 2359 9223372036854775807 (null) ABCDEFGHIJKLMN -32768 "
            "123456 ______ -2147483648 -2147483648 0 0\r\n");
  EXPECT_EQ(line[length], '#');
}

struct BandCase {
  int bandIndex;         // as stored, signed 8-bit
  const char* expected;  // the band name
};

TEST(BzkLine, BandNames) {
  const BandCase cases[] = {
      {0, "ALL"},     {1, "160"},      {2, "80"},        {3, "40"},
      {4, "20"},      {5, "15"},       {6, "10"},        {7, "(null)"},
      {-1, "(null)"}, {127, "(null)"}, {-128, "(null)"},
  };
  for (const BandCase& c : cases) {
    EXPECT_STREQ(bandName(c.bandIndex), c.expected) << c.bandIndex;
  }
}

struct TimeCase {
  int32_t seconds;  // since 1970-01-01 00:00:00
  CivilTime civil;  // year, month, day, hour, minute
};

TEST(BzkLine, GregorianBreakdown) {
  const TimeCase cases[] = {
      {0, {1970, 1, 1, 0, 0}},
      {59, {1970, 1, 1, 0, 0}},
      {-1, {1969, 12, 31, 23, 59}},
      {-86400, {1969, 12, 31, 0, 0}},
      {-86401, {1969, 12, 30, 23, 59}},
      {5097600, {1970, 3, 1, 0, 0}},
      {68212800, {1972, 2, 29, 12, 0}},
      {-2077723800, {1904, 2, 29, 6, 30}},
      {803997299, {1995, 6, 24, 12, 34}},
      {946684799, {1999, 12, 31, 23, 59}},
      {946684800, {2000, 1, 1, 0, 0}},
      {951868799, {2000, 2, 29, 23, 59}},
      {1780758420, {2026, 6, 6, 15, 7}},
      {2145916740, {2037, 12, 31, 23, 59}},
      {kMax32, {2038, 1, 19, 3, 14}},
      {kMin32, {1901, 12, 13, 20, 45}},
  };
  for (const TimeCase& c : cases) {
    CivilTime got = breakDownSeconds(c.seconds);
    EXPECT_EQ(got.year, c.civil.year) << c.seconds;
    EXPECT_EQ(got.month, c.civil.month) << c.seconds;
    EXPECT_EQ(got.day, c.civil.day) << c.seconds;
    EXPECT_EQ(got.hour, c.civil.hour) << c.seconds;
    EXPECT_EQ(got.minute, c.civil.minute) << c.seconds;
  }
}

// Every day from 1901 to 2038 follows the one before it in the calendar.
TEST(BzkLine, ConsecutiveDaysAcrossTheWholeRange) {
  const int daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  CivilTime previous = breakDownSeconds(kMin32);
  for (int64_t t = static_cast<int64_t>(kMin32) + 86400; t <= kMax32;
       t += 86400) {
    CivilTime now = breakDownSeconds(static_cast<int32_t>(t));
    int y = previous.year;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int length =
        daysInMonth[previous.month - 1] + (previous.month == 2 && leap);
    CivilTime next = previous;
    if (++next.day > length) {
      next.day = 1;
      if (++next.month > 12) {
        next.month = 1;
        ++next.year;
      }
    }
    ASSERT_EQ(now.year, next.year) << t;
    ASSERT_EQ(now.month, next.month) << t;
    ASSERT_EQ(now.day, next.day) << t;
    ASSERT_EQ(now.hour, 20) << t;
    ASSERT_EQ(now.minute, 45) << t;
    previous = now;
  }
  EXPECT_EQ(previous.year, 2038);
}

// The line as the converter's printf format makes it, with the date and
// time of the C library's broken-down UTC time, and LF turned into CR LF.
std::string printfLine(const CtBinRecord& r, int64_t recordNumber) {
  std::time_t t = r.timeStamp;
  std::tm civil;
  gmtime_r(&t, &civil);
  char date[32];
  std::snprintf(date, sizeof date, "%2.2d/%2.2d/%2.2d", civil.tm_mon + 1,
                civil.tm_mday, civil.tm_year % 100);
  char time[32] = "    ";
  if (r.timeStamp != 0) {
    std::snprintf(time, sizeof time, "%2.2d%2.2d", civil.tm_hour, civil.tm_min);
  }
  std::string call(fieldText(r.call, sizeof r.call));
  std::string received(fieldText(r.receivedText, sizeof r.receivedText));
  char line[256];
  std::snprintf(
      line, sizeof line,
      "%s %s %4lld %3s %-14s %-3d %-4s %-6s %9ld %9ld %d %d\r\n", date, time,
      static_cast<long long>(recordNumber), bandName(r.bandIndex), call.c_str(),
      r.leadingWord, received.c_str(), "______", static_cast<long>(r.firstLong),
      static_cast<long>(r.secondLong), r.flagBits & 1, (r.flagBits >> 1) & 1);
  return line;
}

// Random records, their time stamps mostly a few minutes apart and now and
// then anywhere, so that lines of one day follow on, days change and time
// goes back; one cache serves the whole file, as in a run.
TEST(BzkLine, AgreesWithThePrintfFormat) {
  std::mt19937 random(11);
  ResLineCache cache;
  int32_t stamp = 0;
  for (int64_t number = 1; number <= 200000; ++number) {
    unsigned char bytes[kCtRecordSize];
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
    CtBinRecord r = decodeRecord(bytes);
    // Texts mostly of letters, digits and "/" with a NUL somewhere.
    for (char* field : {r.call, r.receivedText}) {
      std::size_t width =
          field == r.call ? sizeof r.call : sizeof r.receivedText;
      for (std::size_t i = 0; i < width; ++i) {
        if (random() % 4 != 0) field[i] = "AQ19/"[random() % 5];
      }
      if (random() % 8 != 0) field[random() % width] = '\0';
    }
    switch (random() % 8) {
      case 0:
        stamp = static_cast<int32_t>(random());
        break;
      case 1:
        stamp = 0;
        break;
      default:
        stamp += static_cast<int32_t>(random() % 600);
        break;
    }
    r.timeStamp = stamp;
    if (random() % 2 == 0) r.bandIndex = static_cast<int8_t>(random() % 7);
    // Numbers of every length, most of them short, both signs, each edge
    // of a length as likely as the rest.
    auto anyLength = [&random](int64_t lowest, int64_t highest) {
      int64_t limit = 1;
      for (auto digits = random() % 11; digits > 0; --digits) limit *= 10;
      int64_t value =
          random() % 4 == 0
              ? limit - 2 + static_cast<int64_t>(random() % 3)
              : static_cast<int64_t>(random() % static_cast<uint64_t>(limit));
      if (random() % 3 == 0) value = -value;
      return value < lowest ? lowest : value > highest ? highest : value;
    };
    if (random() % 2 == 0) {
      r.firstLong = static_cast<int32_t>(anyLength(kMin32, kMax32));
      r.secondLong = static_cast<int32_t>(anyLength(kMin32, kMax32));
      r.leadingWord = static_cast<int16_t>(anyLength(-32768, 32767));
    }
    char line[kMaxResLineSize];
    std::size_t length = formatResLine(r, number, line, cache);
    ASSERT_EQ(std::string(line, length), printfLine(r, number))
        << "record " << number << ", time stamp " << r.timeStamp;
  }
}

// Record numbers as a file's lines give them, one after the other through
// each change of length, and as single calls give them, in any order; one
// cache serves them all.
TEST(BzkLine, RecordNumbersInAnyOrder) {
  const int64_t kMax64 = std::numeric_limits<int64_t>::max();
  const int64_t kNumbers[] = {1,
                              2,
                              9,
                              10,
                              11,
                              99,
                              100,
                              999,
                              1000,
                              9999,
                              10000,
                              10001,
                              7,
                              8,
                              99999,
                              100000,
                              99999,
                              100000,
                              0,
                              1,
                              -1,
                              0,
                              -9999999,
                              -9999998,
                              kMax64 - 1,
                              kMax64,
                              1,
                              3,
                              2,
                              999999999999,
                              1000000000000};
  ResLineCache cache;
  CtBinRecord r;
  std::memset(&r, 0, sizeof r);
  for (int64_t number : kNumbers) {
    char line[kMaxResLineSize];
    std::size_t length = formatResLine(r, number, line, cache);
    EXPECT_EQ(std::string(line, length), printfLine(r, number))
        << "record " << number;
  }
}

}  // namespace
