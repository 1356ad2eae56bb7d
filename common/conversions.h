// Number to text and text to number, as every part of the system uses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The decimal digits of v, a "-" first when negative, no padding.
std::string numberToText(int64_t v);

/// numberToText right-aligned: blanks in front up to width characters; a
/// longer number keeps all its digits.
std::string rightAligned(int64_t v, int width);

/// The last two decimal digits of v, a zero in front of a single one, as
/// dates print a day, a month or a year ("2026" gives "26"). A negative v
/// gives "-" and its last digit or two.
std::string twoDigits(int64_t v);

/// The number a text writes: leading blanks skipped, one "+" or "-", then
/// decimal digits, or "$" and hexadecimal digits. Anything else (a trailing
/// blank included), no digits at all, or a value beyond 32 bits gives 0.
int32_t textToNumber(std::string_view s);

/// The value of the count decimal digits of text from pos; -1 when one of
/// them is no digit or text ends before them. Inline: the readers call it
/// for every date and time of a log.
inline int digitsAt(std::string_view text, size_t pos, size_t count) {
  if (pos > text.size() || count > text.size() - pos) return -1;
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

/// True when every character of text is a decimal digit (also for "").
/// Inline: the checker asks it for every QSO's exchange.
inline bool allDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}
