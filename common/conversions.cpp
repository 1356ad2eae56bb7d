/*
 * Turns integers into decimal text and text back into 32-bit integers. textToNumber marks bad
 * input only by 0, so a caller cannot tell it from a written zero.
 */
#include "common/conversions.h"

std::string numberToText(int64_t v) { return std::to_string(v); }

std::string rightAligned(int64_t v, int width) {
  std::string digits = numberToText(v);
  // Compared as int, so that a zero or negative width adds nothing.
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

std::string twoDigits(int64_t v) {
  std::string s = numberToText(v % 100);
  return s.size() < 2 ? "0" + s : s;
}

int32_t textToNumber(std::string_view s) {
  // The common case of a single digit, such as a QSO's points.
  if (s.size() == 1 && s[0] >= '0' && s[0] <= '9') return s[0] - '0';
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < s.size() && s[i] == '$') {
    hex = true;
    ++i;
  }
  if (i >= s.size()) return 0;
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return 0;
    }
    // The limit checked after each digit stops value long before int64_t could overflow; a decimal
    // may reach 2147483648, because a minus sign can still bring it into range.
    value = value * (hex ? 16 : 10) + digit;
    // Hexadecimal texts may write the full 32-bit pattern ($FFFFFFFF is -1).
    if (value > (hex ? 0xFFFFFFFFLL : 0x80000000LL)) return 0;
  }
  if (hex && value > 0x7FFFFFFF) value -= 0x100000000LL;
  if (negative) value = -value;
  // Rejects 2147483648 without a minus, and -$80000000, which becomes the same positive number.
  if (value > INT32_MAX || value < INT32_MIN) return 0;
  return static_cast<int32_t>(value);
}
