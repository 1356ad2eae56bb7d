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
