#include "converter/res_line.h"

#include <cstring>
#include <string_view>

namespace {

// The logger's band table, indexed by band index.
const char* const kBandNames[] = {"ALL", "160", "80", "40", "20", "15", "10"};

// Floor division for a positive divisor, also for negative dividends.
int64_t floorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && (a < 0) ? 1 : 0);
}

// Writes `text` padded with blanks to `width`, on the left unless
// `leftAlign`; a longer text is written whole. Returns the end. The texts
// are a few characters long: plain loops beat calls to memcpy here.
char* putPadded(char* out, std::string_view text, std::size_t width,
                bool leftAlign) {
  std::size_t fill = text.size() < width ? width - text.size() : 0;
  if (!leftAlign) {
    for (std::size_t i = 0; i < fill; ++i) *out++ = ' ';
  }
  for (char c : text) *out++ = c;
  if (leftAlign) {
    for (std::size_t i = 0; i < fill; ++i) *out++ = ' ';
  }
  return out;
}

// Writes the decimal digits of `value`, "-" first when negative, padded to
// `width` as putPadded does. Returns the end.
char* putNumber(char* out, int64_t value, std::size_t width, bool leftAlign) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* p = end;
  // The magnitude as unsigned, so that the lowest value has no overflow;
  // 32-bit division is the cheaper one and serves nearly every value.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value)
                                 : static_cast<uint64_t>(value);
  while (magnitude > UINT32_MAX) {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  uint32_t rest = static_cast<uint32_t>(magnitude);
  do {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--p = '-';
  return putPadded(out, std::string_view(p, static_cast<std::size_t>(end - p)),
                   width, leftAlign);
}

// Writes 0 to 99 as two digits with a leading zero. Returns the end.
char* putTwoDigits(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out + 2;
}

}  // namespace

CivilTime breakDownSeconds(int32_t seconds) {
  int64_t days = floorDiv(seconds, 86400);
  int64_t secondOfDay = seconds - days * 86400;
  // Days to date in the proleptic Gregorian calendar, with years counted
  // from 1 March so that the leap day falls at the end of a year; an era is
  // the 400-year cycle of 146097 days.
  int64_t shifted = days + 719468;  // days from 0000-03-01
  int64_t era = floorDiv(shifted, 146097);
  int64_t dayOfEra = shifted - era * 146097;  // 0 to 146096
  int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) /
      365;  // 0 to 399
  int64_t dayOfYear =
      dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // 0..365
  int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;                  // 0..11
  CivilTime civil;
  civil.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  civil.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3
                                                     : monthFromMarch - 9);
  civil.year = static_cast<int>(yearOfEra + era * 400 + (civil.month <= 2));
  civil.hour = static_cast<int>(secondOfDay / 3600);
  civil.minute = static_cast<int>(secondOfDay % 3600 / 60);
  return civil;
}

const char* bandName(int bandIndex) {
  if (bandIndex < 0 || bandIndex > 6) return "(null)";
  return kBandNames[bandIndex];
}

std::size_t formatResLine(const CtBinRecord& record, int64_t recordNumber,
                          char* line) {
  CivilTime civil = breakDownSeconds(record.timeStamp);
  char* p = line;
  p = putTwoDigits(p, civil.month);
  *p++ = '/';
  p = putTwoDigits(p, civil.day);
  *p++ = '/';
  p = putTwoDigits(p, civil.year % 100);  // years 1901 to 2038: never < 0
  *p++ = ' ';
  if (record.timeStamp == 0) {
    p = putPadded(p, "", 4, false);
  } else {
    p = putTwoDigits(p, civil.hour);
    p = putTwoDigits(p, civil.minute);
  }
  *p++ = ' ';
  p = putNumber(p, recordNumber, 4, false);
  *p++ = ' ';
  p = putPadded(p, bandName(record.bandIndex), 3, false);
  *p++ = ' ';
  p = putPadded(p, fieldText(record.call, sizeof record.call), 14, true);
  *p++ = ' ';
  p = putNumber(p, record.leadingWord, 3, true);
  *p++ = ' ';
  p = putPadded(p, fieldText(record.receivedText, sizeof record.receivedText),
                4, true);
  p = putPadded(p, " ______ ", 0, true);
  p = putNumber(p, record.firstLong, 9, false);
  *p++ = ' ';
  p = putNumber(p, record.secondLong, 9, false);
  *p++ = ' ';
  *p++ = (record.flagBits & 1) ? '1' : '0';
  *p++ = ' ';
  *p++ = (record.flagBits & 2) ? '1' : '0';
  *p++ = '\r';
  *p++ = '\n';
  return static_cast<std::size_t>(p - line);
}

std::string resLine(const CtBinRecord& record, int64_t recordNumber) {
  char line[kMaxResLineSize];
  return std::string(line, formatResLine(record, recordNumber, line));
}
