// A moment to the minute, as a QSO is logged at, and its text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/calendar.h"

/// A moment to the minute, UTC.
struct QsoTime {
  int16_t year = 0;
  int8_t month = 0;   ///< 1 to 12
  int8_t day = 0;     ///< 1 to 31
  int8_t hour = 0;    ///< 0 to 23
  int8_t minute = 0;  ///< 0 to 59
};

/// The moment in minutes from 1970-01-01 00:00, for comparing moments.
inline int64_t minutesOf(const QsoTime& t) {
  return daysFromCivil(t.year, t.month, t.day) * 1440 + t.hour * 60 + t.minute;
}

/// Appends the moment as "YYYY-MM-DD HH:MM" to text. Inline and by its
/// digits: a report writes one for each QSO it lists.
inline void appendTime(std::string& text, const QsoTime& t) {
  bool plain = t.year >= 0 && t.year <= 9999 && t.month >= 0 && t.day >= 0 &&
               t.hour >= 0 && t.minute >= 0 && t.month <= 99 && t.day <= 99 &&
               t.hour <= 99 && t.minute <= 99;
  if (!plain) {
    char odd[32];
    std::snprintf(odd, sizeof odd, "%04d-%02d-%02d %02d:%02d", t.year, t.month,
                  t.day, t.hour, t.minute);
    text += odd;
    return;
  }
  char digits[16] = {'0', '0', '0', '0', '-', '0', '0', '-',
                     '0', '0', ' ', '0', '0', ':', '0', '0'};
  auto put = [&digits](size_t at, int value, int count) {
    for (int i = count - 1; i >= 0; --i, value /= 10) {
      digits[at + static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
    }
  };
  put(0, t.year, 4);
  put(5, t.month, 2);
  put(8, t.day, 2);
  put(11, t.hour, 2);
  put(14, t.minute, 2);
  text.append(digits, sizeof digits);
}

/// The moment as "YYYY-MM-DD HH:MM".
inline std::string timeText(const QsoTime& t) {
  std::string text;
  appendTime(text, t);
  return text;
}
