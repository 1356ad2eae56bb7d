// The QSO lines of the CT listing as every reader of the listing takes them
// apart. A line is a QSO line when its columns 18 and 19 read "59"; the
// fields before column 26 stand in fixed columns, while the received
// exchange, the multiplier mark and the band field move with the line's
// layout, which each line decides for itself.
#pragma once

#include <string_view>

/// Where the movable fields of one line begin (1-based columns).
struct QsoLineLayout {
  int bandColumn;        ///< band field, 3 characters
  int receivedColumn;    ///< received exchange, 8 characters
  int multiplierColumn;  ///< multiplier mark, 5 characters
};

/// The layout of a line: 74 when column 71 holds "0" or "1", 75 when
/// column 72 does (this wins over 74), otherwise 76.
QsoLineLayout chooseLayout(std::string_view line);

/// Columns 2 to 5: the time, HHMM.
std::string_view timeField(std::string_view line);
/// Columns 7 to 16: the call worked.
std::string_view callField(std::string_view line);
/// Columns 18 and 19: the first two characters of the report sent.
std::string_view reportField(std::string_view line);
/// Columns 22 to 25: the serial number sent, which is the QSO number.
std::string_view qsoNumberField(std::string_view line);
/// The 3 characters of the band field.
std::string_view bandField(std::string_view line, const QsoLineLayout& layout);
/// The 8 characters of the received exchange.
std::string_view receivedField(std::string_view line,
                               const QsoLineLayout& layout);
/// The 5 characters of the multiplier mark.
std::string_view multiplierField(std::string_view line,
                                 const QsoLineLayout& layout);

/// True when the line is a QSO line (report sent "59" or "599").
bool isQsoLine(std::string_view line);
/// True when "Duplicate QSO" begins at one of the columns 30 to 55.
bool isDuplicateLine(std::string_view line);
/// True when "NOT EUROPE" begins at one of the columns 1 to 60.
bool hasNotEuropeMark(std::string_view line);
