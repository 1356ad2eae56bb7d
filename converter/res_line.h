// The converter's output line: one fixed-column text line per record, with
// the date and time of the record's time stamp taken as clock time itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "converter/ct_record.h"

/// A moment of the Gregorian calendar, seconds dropped.
struct CivilTime {
  int year;    // full year, 1901 to 2038 for a 32-bit count
  int month;   // 1 to 12
  int day;     // 1 to 31
  int hour;    // 0 to 23
  int minute;  // 0 to 59
};

/// Breaks a signed count of seconds since 1970-01-01 00:00:00 down into its
/// calendar date and clock time; no time zone, no daylight saving.
CivilTime breakDownSeconds(int32_t seconds);

/// The band name of a band index; "(null)" for any index outside 0 to 6.
const char* bandName(int bandIndex);

/// Room enough for any line that formatResLine writes, CR LF included.
inline constexpr std::size_t kMaxResLineSize = 128;

/// What formatResLine keeps from one line to the next of a file: the date
/// text of the last day it formatted, as records of one day follow on, and
/// the field of the last record number, as each number is the one before
/// plus one.
struct ResLineCache {
  int64_t dayStart = int64_t{1} << 40;  // first second of the day of `date`;
                                        // at first beyond every time stamp
  char date[8] = {};                    // "MM/DD/YY" of that day
  int64_t number = 0;            // record number in `numberField`, 0 for none
  char numberField[24] = {};     // its field as in the line, then room
  std::size_t numberLength = 0;  // characters of the field
};

/// Writes value right-aligned in four columns, in more when it needs them,
/// as printf's "%4lld" does; may write up to 4 bytes past its columns.
/// Returns the end.
char* putFourColumnNumber(char* out, int64_t value);

/// Writes the line of `record`, the `recordNumber`th record, ended by CR LF,
/// to `line` (at least kMaxResLineSize bytes) and returns its length.
/// Minimum widths widen for values that need more room.
std::size_t formatResLine(const CtBinRecord& record, int64_t recordNumber,
                          char* line, ResLineCache& cache);
/// formatResLine with a cache of its own.
std::size_t formatResLine(const CtBinRecord& record, int64_t recordNumber,
                          char* line);

/// The line of formatResLine as a text.
std::string resLine(const CtBinRecord& record, int64_t recordNumber);
