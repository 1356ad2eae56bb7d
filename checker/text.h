// The checker's text toolbox. For the readers: ASCII case, trimming, the
// byte order mark, the lines of a text whatever its line ends, dates and
// times of day read into the moment to the minute that a QSO is logged at,
// and frequencies in MHz. For the writers: fields filled to a width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/calendar.h"
#include "common/conversions.h"
#include "common/qso_time.h"
#include "common/trimmed.h"

/// The text printf writes for format and values, however long.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
  int n = std::snprintf(nullptr, 0, format, values...);
  if (n <= 0) return {};
  std::string text(static_cast<size_t>(n), '\0');
  std::snprintf(text.data(), text.size() + 1, format, values...);
  return text;
}

/// The text in upper case (ASCII letters only).
std::string upperCase(std::string_view text);

/// True when text in upper case (ASCII letters only) is upper: a
/// comparison that makes no copy.
inline bool isUpperCaseOf(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

/// True when text can stand as one field of a Cabrillo QSO line: not
/// empty, and no blank, tab, CR or LF in it. A call that is not is no call.
bool isOneField(std::string_view text);

/// True when text is a call: not empty, and nothing in it but ASCII
/// letters (of either case), digits and "/". Real calls hold nothing else,
/// so a text that is not one cannot bring an escape sequence along.
bool isCall(std::string_view text);

/// The length of the UTF-8 sequence at the start of text, or 0 when it is
/// none (overlong forms and surrogates included).
size_t utf8Length(std::string_view text);

/// The code point of the UTF-8 sequence at the start of text, which
/// utf8Length gives a length for.
unsigned codePointOf(std::string_view text);

/// The bytes of the control character at position at of text, or 0 when
/// none begins there. Control characters are the bytes below 32 but the
/// tab, 127, and, when the whole text is valid UTF-8 (utf8), the
/// characters U+0080 to U+009F, U+2028 and U+2029. In a text that is not
/// UTF-8 (CP1251 letters) no byte of 128 or above is one.
size_t controlLengthAt(std::string_view text, size_t at, bool utf8);

/// True when the whole text is valid UTF-8 (ASCII is).
bool isUtf8(std::string_view text);

/// Where the first control character of text begins, or npos when it has
/// none.
size_t firstControlAt(std::string_view text);

/// The text with each control character shown as an escape: "\n", "\r",
/// "\x1B" for a byte, "\u0085" for a character.
std::string escapedControls(std::string_view text);

/// The text without its control characters.
std::string withoutControls(std::string_view text);

/// Leaves out the UTF-8 byte order mark (EF BB BF) that some editors put at
/// the start of a text file, where text begins with one.
void dropByteOrderMark(std::string_view& text);

/// What a file holds that reads as no log, so that a refusal can say why.
enum class TextKind : uint8_t {
  text,    ///< a text of one byte per character, of no log's format
  empty,   ///< nothing, or blanks and line ends alone
  utf16,   ///< a UTF-16 text: its byte order mark, or every other byte NUL
  binary,  ///< NUL bytes or other controls that no text holds (an image)
};

/// The kind of the bytes of a file, from its first few KiB. A UTF-8 byte
/// order mark counts as nothing; tab, line ends, form feed and the DOS end
/// of file (0x1A) are a text's.
TextKind textKindOf(std::string_view bytes);

/// The lines of a text, each without its end: a line ends at CR LF, at LF
/// or at a lone CR (the line ends of DOS, Unix and the old Macintosh). Each
/// byte is looked at once, so the cost stays linear whatever the line ends.
struct LineSplitter {
  explicit LineSplitter(std::string_view all) : text(all) {}
  /// The next line, into line; false after the last. A text whose last line
  /// has its end has no empty line after it.
  bool next(std::string_view& line);

  std::string_view text;
  size_t from = 0;  ///< where the next line begins
};

/// True when text is a valid date YYYY-MM-DD (Cabrillo) or YYYYMMDD (ADIF,
/// withDashes false); sets the date fields of time.
inline bool readDate(std::string_view text, bool withDashes, QsoTime& time) {
  CalendarDate date;
  if (!readCalendarDate(text, withDashes, date)) return false;
  time.year = static_cast<int16_t>(date.year);
  time.month = static_cast<int8_t>(date.month);
  time.day = static_cast<int8_t>(date.day);
  return true;
}

/// True when text begins with four digits HHMM of a valid time of day;
/// sets the hour and minute of time. exact: nothing may follow the four.
inline bool readTimeOfDay(std::string_view text, bool exact, QsoTime& time) {
  if (exact && text.size() != 4) return false;
  int hour = digitsAt(text, 0, 2);
  int minute = digitsAt(text, 2, 2);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
  time.hour = static_cast<int8_t>(hour);
  time.minute = static_cast<int8_t>(minute);
  return true;
}

/// True when text is exactly a frequency in MHz from 0 to 1000000 written
/// as decimal digits with one optional point ("14.025", "7.", ".5"; a "-"
/// in front only of a zero); sets hz to it in Hz, rounded to the nearest
/// (a half away from zero). Exact for any number of digits.
bool readMegahertz(std::string_view text, int64_t& hz);

/// text with blanks after it up to width characters; a longer text stays
/// whole.
std::string padded(std::string_view text, size_t width);

/// A serial of fewer than three digits with zeros in front, as CT's listing
/// shows it; any other text as it stands.
std::string serialText(std::string_view serial);
