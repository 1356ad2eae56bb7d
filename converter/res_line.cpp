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

// Appends `text` padded with blanks to `width`, on the left unless
// `leftAlign`; a longer text is appended whole.
void appendPadded(std::string& out, std::string_view text, std::size_t width,
                  bool leftAlign) {
  std::size_t fill = text.size() < width ? width - text.size() : 0;
  if (!leftAlign) out.append(fill, ' ');
  out.append(text);
  if (leftAlign) out.append(fill, ' ');
}

// Appends the decimal digits of `value`, "-" first when negative, padded to
// `width` as appendPadded does.
void appendNumber(std::string& out, int64_t value, std::size_t width,
                  bool leftAlign) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* p = end;
  // Work on the negative value so that the lowest one has no overflow.
  int64_t rest = value < 0 ? value : -value;
  do {
    *--p = static_cast<char>('0' - rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--p = '-';
  appendPadded(out, std::string_view(p, static_cast<std::size_t>(end - p)),
               width, leftAlign);
}

// Appends 0 to 99 as two digits with a leading zero.
void appendTwoDigits(std::string& out, int value) {
  out.push_back(static_cast<char>('0' + value / 10));
  out.push_back(static_cast<char>('0' + value % 10));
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

void appendResLine(std::string& out, const CtBinRecord& record,
                   int64_t recordNumber) {
  CivilTime civil = breakDownSeconds(record.timeStamp);
  appendTwoDigits(out, civil.month);
  out.push_back('/');
  appendTwoDigits(out, civil.day);
  out.push_back('/');
  appendTwoDigits(out, civil.year % 100);  // years 1901 to 2038: never < 0
  out.push_back(' ');
  if (record.timeStamp == 0) {
    out.append("    ");
  } else {
    appendTwoDigits(out, civil.hour);
    appendTwoDigits(out, civil.minute);
  }
  out.push_back(' ');
  appendNumber(out, recordNumber, 4, false);
  out.push_back(' ');
  appendPadded(out, bandName(record.bandIndex), 3, false);
  out.push_back(' ');
  appendPadded(out, fieldText(record.call, sizeof record.call), 14, true);
  out.push_back(' ');
  appendNumber(out, record.leadingWord, 3, true);
  out.push_back(' ');
  appendPadded(out, fieldText(record.receivedText, sizeof record.receivedText),
               4, true);
  out.append(" ______ ");
  appendNumber(out, record.firstLong, 9, false);
  out.push_back(' ');
  appendNumber(out, record.secondLong, 9, false);
  out.push_back(' ');
  out.push_back((record.flagBits & 1) ? '1' : '0');
  out.push_back(' ');
  out.push_back((record.flagBits & 2) ? '1' : '0');
  out.append("\r\n");
}
