// The QSO lines of the CT listing as every reader of the listing takes them
// apart. A line is a QSO line when its columns 18 and 19 read "59"; the
// fields before column 26 stand in fixed columns, while the received
// exchange, the multiplier mark and the band field move with the line's
// layout, which each line decides for itself.
#pragma once

#include <string_view>

#include "common/bounded_text.h"

/// Where the movable fields of one line begin (1-based columns).
struct QsoLineLayout {
  int bandColumn;        ///< band field, 3 characters
  int receivedColumn;    ///< received exchange, 8 characters
  int multiplierColumn;  ///< multiplier mark, 5 characters
};

// The fields are taken in the header, so that the band passes, which take
// them from every QSO line, have them inlined.

/// The layouts: 76 by default, 74 and 75 chosen by a "0" or "1" in their
/// marker column.
inline constexpr QsoLineLayout kLayout76 = {76, 29, 61};
inline constexpr QsoLineLayout kLayout74 = {74, 27, 59};
inline constexpr QsoLineLayout kLayout75 = {75, 27, 60};

/// The layout of a line: 74 when column 71 holds "0" or "1", 75 when
/// column 72 does (this wins over 74), otherwise 76.
inline QsoLineLayout chooseLayout(std::string_view line) {
  auto holdsZeroOrOne = [line](int column) {
    int c = charAt(line, column);
    return c == '0' || c == '1';
  };
  if (holdsZeroOrOne(72)) return kLayout75;
  if (holdsZeroOrOne(71)) return kLayout74;
  return kLayout76;
}

/// Columns 2 to 5: the time, HHMM.
inline std::string_view timeField(std::string_view line) {
  return takeText(line, 2, 4);
}
/// Columns 7 to 16: the call worked.
inline std::string_view callField(std::string_view line) {
  return takeText(line, 7, 10);
}
/// Columns 18 and 19: the first two characters of the report sent.
inline std::string_view reportField(std::string_view line) {
  return takeText(line, 18, 2);
}
/// Columns 22 to 25: the serial number sent, which is the QSO number.
inline std::string_view qsoNumberField(std::string_view line) {
  return takeText(line, 22, 4);
}
/// The 3 characters of the band field.
inline std::string_view bandField(std::string_view line,
                                  const QsoLineLayout& layout) {
  return takeText(line, layout.bandColumn, 3);
}
/// The 8 characters of the received exchange.
inline std::string_view receivedField(std::string_view line,
                                      const QsoLineLayout& layout) {
  return takeText(line, layout.receivedColumn, 8);
}
/// The 5 characters of the multiplier mark.
inline std::string_view multiplierField(std::string_view line,
                                        const QsoLineLayout& layout) {
  return takeText(line, layout.multiplierColumn, 5);
}

/// True when the line is a QSO line (report sent "59" or "599").
inline bool isQsoLine(std::string_view line) {
  return reportField(line) == "59";
}
/// True when "Duplicate QSO" begins at one of the columns 30 to 55.
bool isDuplicateLine(std::string_view line);
/// True when "NOT EUROPE" begins at one of the columns 1 to 60.
bool hasNotEuropeMark(std::string_view line);
