// A moment to the minute, as a QSO is logged at, and its text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

/// A moment to the minute, UTC.
struct QsoTime {
  int16_t year = 0;
  int8_t month = 0;   ///< 1 to 12
  int8_t day = 0;     ///< 1 to 31
  int8_t hour = 0;    ///< 0 to 23
  int8_t minute = 0;  ///< 0 to 59
};

/// The moment as "YYYY-MM-DD HH:MM".
inline std::string timeText(const QsoTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month,
                t.day, t.hour, t.minute);
  return text;
}
