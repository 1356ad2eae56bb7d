#include "common/calendar.h"

int64_t daysFromCivil(int year, int month, int day) {
  // Years counted from March, so that the leap day is the last of a year;
  // eras of 400 years repeat the calendar exactly.
  int64_t y = int64_t{year} - (month <= 2);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yearOfEra = y - era * 400;
  int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t dayOfEra =
      yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

int weekdayOf(int year, int month, int day) {
  // 1970-01-01 was a Thursday.
  int64_t days = daysFromCivil(year, month, day);
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int firstSaturday(int year, int month) {
  return 1 + (6 - weekdayOf(year, month, 1) + 7) % 7;
}

bool readCalendarDate(std::string_view text, bool withDashes,
                      CalendarDate& date) {
  size_t monthAt = withDashes ? 5 : 4;
  size_t dayAt = withDashes ? 8 : 6;
  if (text.size() != dayAt + 2) return false;
  if (withDashes && (text[4] != '-' || text[7] != '-')) return false;
  // The size is checked, so the digits are read without a bound each.
  auto digit = [&text](size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(text[at]) - '0');
  };
  unsigned y0 = digit(0), y1 = digit(1), y2 = digit(2), y3 = digit(3);
  unsigned m0 = digit(monthAt), m1 = digit(monthAt + 1);
  unsigned d0 = digit(dayAt), d1 = digit(dayAt + 1);
  bool digits = (y0 < 10) & (y1 < 10) & (y2 < 10) & (y3 < 10) & (m0 < 10) &
                (m1 < 10) & (d0 < 10) & (d1 < 10);
  int year = static_cast<int>(y0 * 1000 + y1 * 100 + y2 * 10 + y3);
  int month = static_cast<int>(m0 * 10 + m1);
  int day = static_cast<int>(d0 * 10 + d1);
  if (!digits || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month)) {
    return false;
  }
  date = {year, month, day};
  return true;
}
