#include "checker/text.h"

#include <algorithm>

#include "common/calendar.h"
#include "common/conversions.h"

namespace {

/// The first c at or after from in text, or text.size().
size_t firstAt(std::string_view text, char c, size_t from) {
  size_t at = text.find(c, from);
  return at == std::string_view::npos ? text.size() : at;
}

}  // namespace

std::string upperCase(std::string_view text) {
  std::string s(text);
  makeUpperCase(s.data(), s.size());
  return s;
}

void makeUpperCase(char* text, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') text[i] = static_cast<char>(c - 'a' + 'A');
  }
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  size_t from = text.find_first_not_of(kSpace);
  if (from == std::string_view::npos) return {};
  size_t to = text.find_last_not_of(kSpace);
  return text.substr(from, to - from + 1);
}

bool isOneField(std::string_view text) {
  return !text.empty() &&
         text.find_first_of(" \t\r\n") == std::string_view::npos;
}

void dropByteOrderMark(std::string& text) {
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
}

LineSplitter::LineSplitter(std::string_view t)
    : text(t), lf(firstAt(t, '\n', 0)), cr(firstAt(t, '\r', 0)) {}

bool LineSplitter::next(std::string_view& line) {
  if (from >= text.size()) return false;
  if (lf < from) lf = firstAt(text, '\n', from);
  if (cr < from) cr = firstAt(text, '\r', from);
  size_t end = std::min(lf, cr);
  line = text.substr(from, end - from);
  from = end == cr && cr + 1 == lf ? lf + 1 : end + 1;
  return true;
}

size_t lineCount(std::string_view text) {
  size_t count = 0;
  LineSplitter lines(text);
  for (std::string_view line; lines.next(line);) ++count;
  return count;
}

bool readDate(std::string_view text, bool withDashes, QsoTime& time) {
  CalendarDate date;
  if (!readCalendarDate(text, withDashes, date)) return false;
  time.year = static_cast<int16_t>(date.year);
  time.month = static_cast<int8_t>(date.month);
  time.day = static_cast<int8_t>(date.day);
  return true;
}

bool readTimeOfDay(std::string_view text, bool exact, QsoTime& time) {
  if (exact && text.size() != 4) return false;
  int hour = digitsAt(text, 0, 2);
  int minute = digitsAt(text, 2, 2);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
  time.hour = static_cast<int8_t>(hour);
  time.minute = static_cast<int8_t>(minute);
  return true;
}

bool readMegahertz(std::string_view text, int64_t& hz) {
  constexpr int64_t kMostMegahertz = 1000000;
  constexpr size_t kHzPlaces = 6;  // places after the point that are Hz
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  size_t point = std::min(text.find('.'), text.size());
  std::string_view whole = text.substr(0, point);
  std::string_view places = text.substr(std::min(point + 1, text.size()));
  if ((whole.empty() && places.empty()) || !allDigits(whole) ||
      !allDigits(places)) {
    return false;
  }
  int64_t mhz = 0;
  for (char c : whole) {
    mhz = mhz * 10 + (c - '0');
    if (mhz > kMostMegahertz) return false;
  }
  int64_t partHz = 0;  // the first six places
  for (size_t i = 0; i < kHzPlaces; ++i) {
    partHz = partHz * 10 + (i < places.size() ? places[i] - '0' : 0);
  }
  std::string_view beyond = places.substr(std::min(kHzPlaces, places.size()));
  bool fractionOfHz = beyond.find_first_not_of('0') != std::string_view::npos;
  bool above = partHz != 0 || fractionOfHz;  // above the whole MHz
  if ((negative && (mhz != 0 || above)) || (mhz == kMostMegahertz && above)) {
    return false;
  }
  hz = mhz * 1000000 + partHz + (!beyond.empty() && beyond[0] >= '5');
  return true;
}

std::string padded(std::string_view text, size_t width) {
  std::string s(text);
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

std::string serialText(std::string_view serial) {
  if (!serial.empty() && serial.size() < 3 && allDigits(serial)) {
    return std::string(3 - serial.size(), '0') + std::string(serial);
  }
  return std::string(serial);
}
