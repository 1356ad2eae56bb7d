/*
 * Checks the day count from 1970-01-01, weekdays, first Saturdays and the reading of dates. The
 * Gregorian leap rules hold for all years here, also for year 0 and before. The long loop takes
 * its month lengths from daysInMonth, so that function and daysFromCivil are checked against each
 * other.
 */
#include "common/calendar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Calendar, DaysFromCivilCountsEveryDayOnce) {
  EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(daysFromCivil(1969, 12, 31), -1);
  // Thirty years of 365 days and 7 leap days make 10957, then 31 and 29 days for January and
  // February 2000.
  EXPECT_EQ(daysFromCivil(2000, 3, 1), 11017);
  // Day by day over four centuries around the leap rules of 1700 to 2100,
  // and across year 0: each date one more than the one before.
  for (int from : {-2, 1598}) {
    int64_t expected = daysFromCivil(from, 1, 1);
    // 404 years exceed the 400-year leap cycle. The two runs cover -2 to 401 and 1598 to 2001.
    for (int year = from; year < from + 404; ++year) {
      for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= daysInMonth(year, month); ++day) {
          ASSERT_EQ(daysFromCivil(year, month, day), expected)
              << year << "-" << month << "-" << day;
          ++expected;
        }
      }
    }
  }
}

TEST(Calendar, WeekdaysAndFirstSaturdays) {
  // Monday is 1 and Saturday 6. The last two dates are neighbours across the start of year 0, a
  // Friday and a Saturday.
  const struct {
    int year, month, day, weekday;
  } weekdays[] = {
      {1970, 1, 1, 4}, {2000, 2, 29, 2}, {2026, 12, 24, 4},
      {1, 1, 1, 1},    {0, 1, 1, 6},     {-1, 12, 31, 5},
  };
  for (const auto& c : weekdays) {
    EXPECT_EQ(weekdayOf(c.year, c.month, c.day), c.weekday)
        << c.year << "-" << c.month << "-" << c.day;
  }
  const struct {
    int year, month, saturday;
  } saturdays[] = {
      {2026, 6, 6}, {2026, 9, 5}, {2024, 6, 1},  // June 2024 begins with one
      {2024, 9, 7},                              // September 2024 a Sunday
      {1990, 6, 2}, {2000, 6, 3}, {2000, 9, 2},
      {2100, 6, 5}, {1, 1, 6},    {0, 1, 1},
  };
  for (const auto& c : saturdays) {
    EXPECT_EQ(firstSaturday(c.year, c.month), c.saturday)
        << c.year << "-" << c.month;
  }
}

TEST(Calendar, ReadsRealDaysOnly) {
  const struct {
    const char* text;
    bool withDashes;
    int year, month, day;
  } good[] = {
      {"2026-06-06", true, 2026, 6, 6},  {"20260606", false, 2026, 6, 6},
      {"2024-02-29", true, 2024, 2, 29}, {"2000-02-29", true, 2000, 2, 29},
      {"0000-01-01", true, 0, 1, 1},     {"9999-12-31", true, 9999, 12, 31},
  };
  for (const auto& c : good) {
    CalendarDate date;
    ASSERT_TRUE(readCalendarDate(c.text, c.withDashes, date)) << c.text;
    EXPECT_EQ(date.year, c.year) << c.text;
    EXPECT_EQ(date.month, c.month) << c.text;
    EXPECT_EQ(date.day, c.day) << c.text;
  }
  // The characters ':' and '/' stand directly beside the digits in ASCII, so they catch a digit
  // test that is off by one. 1900 is no leap year, as it divides by 100 but not by 400.
  const struct {
    const char* text;
    bool withDashes;
  } bad[] = {
      {"2023-02-29", true}, {"1900-02-29", true},  {"2026-04-31", true},
      {"2026-13-01", true}, {"2026-00-10", true},  {"2026-06-00", true},
      {"2026/06/06", true}, {"2026-6-06", true},   {"2026-06-066", true},
      {"20260606", true},   {"2026-06-06", false}, {"2026060", false},
      {"2026 606", false},  {"+026-06-06", true},  {"", true},
      {"2026-06-0a", true}, {"20:6-06-06", true},  {"2026-06-0/", true},
  };
  for (const auto& c : bad) {
    // The preset values show that a failed read leaves the caller's year as it was.
    CalendarDate date{1, 2, 3};
    EXPECT_FALSE(readCalendarDate(c.text, c.withDashes, date)) << c.text;
    EXPECT_EQ(date.year, 1) << c.text;
  }
}

}  // namespace
