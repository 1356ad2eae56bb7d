// The Gregorian calendar's rules that the programs' dates share: leap years
// and month lengths, the count of days, the day of the week, the first
// Saturday of a month (the contest parts begin on one), and a date read from
// its digits. Years are those of the proleptic Gregorian calendar, year 0
// included.
#pragma once

#include <cstdint>
#include <string_view>

/// True for a leap year of the Gregorian calendar.
constexpr bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

/// The number of days of month (1 to 12) in year.
constexpr int daysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

/// Days from 1970-01-01 to a date (negative before it).
int64_t daysFromCivil(int year, int month, int day);

/// The day of the week of a date: 0 for Sunday to 6 for Saturday.
int weekdayOf(int year, int month, int day);

/// The day of month (1 to 7) of the first Saturday of month in year.
int firstSaturday(int year, int month);

/// A day of the calendar.
struct CalendarDate {
  int year = 0;   ///< 0 to 9999 as read
  int month = 0;  ///< 1 to 12
  int day = 0;    ///< 1 to the month's last day
};

/// True when text is exactly a real day written YYYY-MM-DD, or YYYYMMDD
/// when withDashes is false (any year 0000 to 9999); sets date. Leaves date
/// as it was otherwise.
inline bool readCalendarDate(std::string_view text, bool withDashes,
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
